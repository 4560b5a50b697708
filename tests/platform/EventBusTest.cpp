#include "platform/EventBus.h"

#include "events/AppEvent.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace velmora;

namespace {
struct EventBusTest : ::testing::Test {
    EventBus bus;
    QStringList log;
    int ownerA = 0, ownerB = 0;
};
} // namespace

TEST_F(EventBusTest, DeliversInRegistrationOrderAndOnlyToItsType) {
    bus.addEventListener(&ownerA, AppEvent::PLAY, [&](const Event&) { log << "a1"; });
    bus.addEventListener(&ownerB, AppEvent::PLAY, [&](const Event&) { log << "b"; });
    bus.addEventListener(&ownerA, AppEvent::STOP, [&](const Event&) { log << "stop"; });
    bus.addEventListener(&ownerA, AppEvent::PLAY, [&](const Event&) { log << "a2"; });
    bus.dispatchEvent(AppEvent(AppEvent::PLAY));
    EXPECT_EQ(log, QStringList({"a1", "b", "a2"}));
}

TEST_F(EventBusTest, NestedDispatchIsDeliveredBeforeTheRemainingListeners) {
    bus.addEventListener(&ownerA, AppEvent::LESSON, [&](const Event&) {
        log << "lesson1";
        bus.dispatchEvent(AppEvent(AppEvent::ROUTINE_LOADED));
        log << "lesson1-end";
    });
    bus.addEventListener(&ownerB, AppEvent::LESSON, [&](const Event&) { log << "lesson2"; });
    bus.addEventListener(&ownerB, AppEvent::ROUTINE_LOADED, [&](const Event&) { log << "loaded"; });
    bus.dispatchEvent(AppEvent(AppEvent::LESSON));
    EXPECT_EQ(log, QStringList({"lesson1", "loaded", "lesson1-end", "lesson2"}));
}

TEST_F(EventBusTest, EventWithoutListenersIsLostNotQueued) {
    bus.dispatchEvent(AppEvent(AppEvent::PROTOCOL));
    bus.addEventListener(&ownerA, AppEvent::PROTOCOL, [&](const Event&) { log << "late"; });
    EXPECT_TRUE(log.isEmpty());
    bus.dispatchEvent(AppEvent(AppEvent::PROTOCOL));
    EXPECT_EQ(log, QStringList({"late"}));
}

TEST_F(EventBusTest, RemovingAnOwnerDropsAllItsListenersAndKeepsOthers) {
    bus.addEventListener(&ownerA, AppEvent::PLAY, [&](const Event&) { log << "a-play"; });
    bus.addEventListener(&ownerA, AppEvent::STOP, [&](const Event&) { log << "a-stop"; });
    bus.addEventListener(&ownerB, AppEvent::PLAY, [&](const Event&) { log << "b-play"; });
    bus.removeEventListeners(&ownerA);
    EXPECT_EQ(bus.listenerCount(&ownerA), 0u);
    bus.dispatchEvent(AppEvent(AppEvent::PLAY));
    bus.dispatchEvent(AppEvent(AppEvent::STOP));
    EXPECT_EQ(log, QStringList({"b-play"}));
}

TEST_F(EventBusTest, RemovalOfOneTypeKeepsTheOwnersOtherTypes) {
    bus.addEventListener(&ownerA, AppEvent::PLAY, [&](const Event&) { log << "play"; });
    bus.addEventListener(&ownerA, AppEvent::STOP, [&](const Event&) { log << "stop"; });
    bus.removeEventListeners(&ownerA, AppEvent::PLAY);
    bus.dispatchEvent(AppEvent(AppEvent::PLAY));
    bus.dispatchEvent(AppEvent(AppEvent::STOP));
    EXPECT_EQ(log, QStringList({"stop"}));
}

TEST_F(EventBusTest, ListenerRemovedDuringDispatchIsNotCalledAndAddedOneWaits) {
    bus.addEventListener(&ownerA, AppEvent::STOP, [&](const Event&) {
        log << "a";
        bus.removeEventListeners(&ownerB);
        bus.addEventListener(&ownerA, AppEvent::STOP, [&](const Event&) { log << "new"; });
    });
    bus.addEventListener(&ownerB, AppEvent::STOP, [&](const Event&) { log << "b"; });
    bus.dispatchEvent(AppEvent(AppEvent::STOP));
    EXPECT_EQ(log, QStringList({"a"}));
    log.clear();
    bus.dispatchEvent(AppEvent(AppEvent::STOP));
    EXPECT_EQ(log, QStringList({"a", "new"}));
}

TEST_F(EventBusTest, TypedListenerReceivesTheDataAndIgnoresOtherEventClasses) {
    QList<int> seen;
    bus.listen<AppEvent>(&ownerA, AppEvent::MENU_CHANGE,
                         [&](const AppEvent& e) { seen << e.data().toInt(); });
    bus.dispatchEvent(AppEvent(AppEvent::MENU_CHANGE, 3));
    bus.dispatchEvent(Event(AppEvent::MENU_CHANGE)); // same type text, not an AppEvent
    EXPECT_EQ(seen, QList<int>({3}));
}
