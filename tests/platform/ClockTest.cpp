#include "platform/QtClock.h"
#include "platform/VirtualClock.h"

#include <QEventLoop>
#include <QStringList>

#include <gtest/gtest.h>

using namespace velmora;
using namespace std::chrono_literals;

TEST(VirtualClock, FiresTimersInTimeOrderThenStartOrder) {
    VirtualClock clock;
    QStringList log;
    auto note = [&](const char* name) {
        return [&, name] { log << QString("%1@%2").arg(name).arg(clock.now()); };
    };
    clock.singleShot(300ms, note("c"));
    clock.singleShot(100ms, note("a"));
    clock.singleShot(100ms, note("b"));
    clock.repeating(150ms, note("r"));
    clock.advance(299ms);
    EXPECT_EQ(log, QStringList({"a@100", "b@100", "r@150"}));
    clock.advance(1ms);
    // A tie goes to the timer scheduled first: c before the repeat rescheduled at 150.
    EXPECT_EQ(log, QStringList({"a@100", "b@100", "r@150", "c@300", "r@300"}));
    EXPECT_EQ(clock.now(), 300);
}

TEST(VirtualClock, CallbacksMayStartAndCancelTimersOnTheWay) {
    VirtualClock clock;
    QStringList log;
    TimerId repeating = 0;
    int ticks = 0;
    repeating = clock.repeating(1500ms, [&] {
        ++ticks;
        if (ticks == 3)
            clock.cancel(repeating);
    });
    clock.singleShot(1000ms, [&] {
        log << "first";
        clock.callLater([&] { log << QString("later@%1").arg(clock.now()); });
        clock.singleShot(500ms, [&] { log << QString("chained@%1").arg(clock.now()); });
    });
    clock.advance(10000ms);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(clock.isActive(repeating));
    EXPECT_EQ(log, QStringList({"first", "later@1000", "chained@1500"}));
    EXPECT_EQ(clock.pendingCount(), 0u);
}

TEST(VirtualClock, DestroyedContextSilencesItsTimer) {
    VirtualClock clock;
    int fired = 0;
    auto* context = new QObject;
    const TimerId id = clock.singleShot(
        10ms, [&] { ++fired; }, context);
    clock.repeating(
        5ms, [&] { ++fired; }, context);
    delete context;
    clock.advance(100ms);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(clock.isActive(id));
}

TEST(VirtualClock, ZeroRepeatIntervalStillLetsTimeMove) {
    VirtualClock clock;
    int ticks = 0;
    clock.repeating(0ms, [&] { ++ticks; });
    clock.advance(10ms);
    EXPECT_EQ(ticks, 10);
}

TEST(QtClock, FiresOneShotAndRepeatingTimersOnTheEventLoop) {
    QtClock clock;
    QEventLoop loop;
    int repeats = 0;
    bool single = false;
    TimerId rep = 0;
    rep = clock.repeating(2ms, [&] {
        if (++repeats == 3) {
            clock.cancel(rep);
            loop.quit();
        }
    });
    clock.singleShot(1ms, [&] { single = true; });
    clock.singleShot(5000ms, [&] { loop.quit(); }); // guard
    loop.exec();
    EXPECT_EQ(repeats, 3);
    EXPECT_TRUE(single);
    EXPECT_FALSE(clock.isActive(rep));
    EXPECT_GE(clock.now(), 5);
}
