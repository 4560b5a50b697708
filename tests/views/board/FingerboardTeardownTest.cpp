// A fingerboard deleted in the middle of playback, right after each kind of event it reacts
// to: nothing it left behind (a stage listener, a tween, a delayed call) may reach it later.
// Run under the sanitizers to see a stale call as a use after free.
#include "BoardFixture.h"
#include "model/AppSettings.h"
#include "model/RoutineState.h"
#include "view/fingerboard/FingerboardView.h"

#include <functional>

namespace velmora {
namespace {

class FingerboardTeardown : public BoardFixture {
protected:
    // A routine on strings 1 and 2 of the violin, as the player loads it.
    void load() {
        AppSettings::softwareVariant = QStringLiteral("violin");
        loadRoutine({{0, 1}, {3, 1}, {2, 2}, {0, 1}, {4, 2}});
        addFingerboard();
        send(AppEvent::LESSON);
        send(AppEvent::ADD_TO_SCORE);
    }

    // Everything that may still come after the board has gone: playback goes on, stops, the
    // wait mode ends, the next lesson loads, the window changes size.
    void carryOn() {
        advance(10000);
        send(AppEvent::PLAY);
        send(AppEvent::NEXT_NOTE, noteFor({3, 1}));
        send(AppEvent::PLAY_NOTE, noteFor({0, 1}));
        advance(500);
        send(AppEvent::STOP);
        send(AppEvent::COMPLETE);
        send(AppEvent::WAIT_FOR_ME, false);
        stage->setSize(1000, 700);
        send(AppEvent::LESSON);
        send(AppEvent::ADD_TO_SCORE);
        send(AppEvent::EASY_SCORE);
        advance(10000);
    }
};

TEST_F(FingerboardTeardown, ABoardDeletedRightAfterAnEventLeavesNothingThatReachesIt) {
    struct Case {
        const char* name;
        std::function<void()> before;
    };
    const Case cases[] = {
        {"upcoming note",
         [this] {
             send(AppEvent::NEXT_NOTE, noteFor({3, 1}));
         }},
        {"sounding note",
         [this] {
             send(AppEvent::PLAY_NOTE, noteFor({2, 2}, 2));
         }},
        {"upcoming and sounding",
         [this] {
             send(AppEvent::PLAY_NOTE, noteFor({0, 1}));
             send(AppEvent::NEXT_NOTE, noteFor({3, 1}));
         }},
        {"string vibration",
         [this] {
             AppSettings::isIos = true;
             send(AppEvent::PLAY_NOTE, noteFor({3, 1}, 1));
             advance(100);
         }},
        {"play hides the switch", [this] { send(AppEvent::PLAY); }},
        {"stop shows the switch",
         [this] {
             send(AppEvent::PLAY_NOTE, noteFor({3, 1}));
             send(AppEvent::STOP);
         }},
        {"switch turned", [this] { view->onSwitchClick(); }},
        {"resize", [this] { stage->setSize(900, 600); }},
        {"teacher fingering relabel",
         [this] {
             AppSettings::teacherFingering = true;
             send(AppEvent::LESSON);
             send(AppEvent::ADD_TO_SCORE);
             send(AppEvent::NEXT_NOTE, noteFor({0, 1}));
         }},
        {"wait for me holds the markers",
         [this] {
             send(AppEvent::WAIT_FOR_ME, true);
             send(AppEvent::PLAY_NOTE, noteFor({0, 1}));
             send(AppEvent::NEXT_NOTE, noteFor({3, 1}));
             advance(3000);
         }},
    };
    // Deleted where it stands on the stage, and taken off the stage first, as a screen that
    // is torn down does.
    for (const bool offStageFirst : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (offStageFirst ? ", off the stage" : ", on it"));
            AppSettings::reset();
            RoutineState::reset();
            stage->setSize(1280, 800);
            load();
            c.before();
            const void* gone = view;
            if (offStageFirst)
                stage->removeChild(view);
            delete view;
            view = nullptr;
            EXPECT_EQ(stage->bus().listenerCount(gone), 0u);
            carryOn();
        }
    }
}

// Off the stage and back (a screen shown again) the board hears each event once.
TEST_F(FingerboardTeardown, ABoardPutBackOnTheStageListensOnce) {
    load();
    const std::size_t listening = stage->bus().listenerCount(view);
    ASSERT_GT(listening, 0u);
    stage->removeChild(view);
    EXPECT_EQ(stage->bus().listenerCount(view), 0u);
    stage->addChild(view);
    EXPECT_EQ(stage->bus().listenerCount(view), listening);
}

} // namespace
} // namespace velmora
