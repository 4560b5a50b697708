// "Wait for me" on the real player and the fake microphone, on the virtual clock: PLAY follows
// the learner (PLAY_NOTE and NEXT_NOTE as the notes are played, the synthesizer silent), a
// wrong note is not accepted, STOP and turning the mode off end the following, the W key turns
// it over, and the end tells the time taken and sends COMPLETE. A practised passage is followed
// from its first note to its last (again with Loop), and notes are heard at the Practice
// panel's reference pitch. While off, PLAY plays.
#include "practice/WaitMode.h"

#include "SyntheticTake.h"
#include "ToolsFixture.h"
#include "assets/buttons/Close.h"
#include "model/AppSettings.h"
#include "routine/MeasureMap.h"
#include "routine/NoteSchedule.h"
#include "routine/PracticeState.h"
#include "ui/Label.h"
#include "view/controls/ControlBar.h"
#include "view/controls/ControlBarButton.h"
#include "view/menus/PopupMenu.h"
#include "view/menus/PopupMenuRow.h"
#include "view/panels/MetronomePanel.h"
#include "view/panels/PracticeButton.h"
#include "view/panels/PracticeGate.h"
#include "view/panels/PracticePanel.h"
#include "view/panels/TimingTestPanel.h"
#include "view/screen/MainScreen.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <functional>

namespace velmora::testing {
namespace {

class WaitModeTest : public ToolsFixture {
protected:
    WaitModeTest() : ToolsFixture(true), wait(*player, &platform.microphone) {
        PracticeState::reset();
        addMainScreen(); // the first routine: G3 D4 A4 E5 A4 D4 G3, four of each
        wait.attach(*stage);
        for (const QString& type : {AppEvent::PLAY_NOTE, AppEvent::NEXT_NOTE}) {
            stage->addEventListener(this, type, [this, type](const Event& e) {
                const RoutineNote* note = static_cast<const AppEvent&>(e).data().note();
                if (note && type == AppEvent::PLAY_NOTE)
                    played.push_back(NoteSchedule::nameOf(*note));
                else if (note)
                    upcoming.push_back(NoteSchedule::nameOf(*note));
            });
        }
        schedule = NoteSchedule::of(*player->sequence(), player->stringTracks(), player->notes());
    }
    ~WaitModeTest() override {
        stage->removeEventListeners(this);
        PracticeState::reset();
    }

    // The routine's first `count` notes, each held 0.5 s after a 0.15 s break, from 0.3 s;
    // wrongAt: that note played a whole tone higher; lateAt: that note 1.5 s later than that.
    std::vector<float> take(std::size_t count, std::size_t wrongAt = 999,
                            std::size_t lateAt = 999) {
        std::vector<PlayedNote> notes;
        for (std::size_t i = 0; i < count && i < schedule.size(); ++i) {
            PlayedNote p;
            p.start = 0.3 + 0.65 * double(i) + (i >= lateAt ? 1.5 : 0.0);
            p.length = 0.5;
            p.hz = keyHz(schedule[i].key + (i == wrongAt ? 2 : 0), i % 2 ? 20 : -15);
            notes.push_back(p);
        }
        TakeSound sound;
        sound.seconds = 0.3 + 0.65 * double(count) + 4;
        return synthesiseTake(notes, sound);
    }

    // The routine's notes at these indices, in this order, each held 0.5 s after a 0.15 s
    // break from 0.3 s, tuned to A4 = reference and off by cents.
    std::vector<float> takeOf(const std::vector<std::size_t>& indices, double reference = 440,
                              double cents = 0) {
        std::vector<PlayedNote> notes;
        for (std::size_t i = 0; i < indices.size(); ++i) {
            PlayedNote p;
            p.start = 0.3 + 0.65 * double(i);
            p.length = 0.5;
            p.hz = keyHz(schedule.at(indices[i]).key, cents, reference);
            notes.push_back(p);
        }
        TakeSound sound;
        sound.seconds = 0.3 + 0.65 * double(indices.size()) + 4;
        return synthesiseTake(notes, sound);
    }

    // Indices from..to (both included), `times` over.
    static std::vector<std::size_t> run(std::size_t from, std::size_t to, int times = 1) {
        std::vector<std::size_t> indices;
        for (int t = 0; t < times; ++t)
            for (std::size_t i = from; i <= to; ++i)
                indices.push_back(i);
        return indices;
    }

    // The names of the schedule's notes at these indices.
    QStringList namesOf(const std::vector<std::size_t>& indices) const {
        QStringList names;
        for (std::size_t i : indices)
            names.push_back(NoteSchedule::nameOf(player->notes()[schedule.at(i).note]));
        return names;
    }

    ControlBar& bar() { return *screen->controlBar(); }

    void waitFor(std::chrono::milliseconds time) {
        for (auto t = 0ms; t < time; t += 50ms)
            advance(50ms);
    }

    WaitMode wait;
    std::vector<ScheduledNote> schedule;
    QStringList played;
    QStringList upcoming;
};

TEST_F(WaitModeTest, FollowsSteadyNotesAndPlaysNothing) {
    ASSERT_GE(schedule.size(), 10u);
    platform.microphone.setRecording(take(6), false);
    send(AppEvent::WAIT_FOR_ME, true);
    EXPECT_TRUE(wait.isOn());
    send(AppEvent::PLAY);
    EXPECT_TRUE(wait.isFollowing());
    EXPECT_TRUE(platform.microphone.isCapturing());
    EXPECT_FALSE(engine().playing());
    EXPECT_EQ(played, QStringList{"G3"});
    EXPECT_EQ(upcoming, QStringList{"G3"});
    EXPECT_EQ(wait.waitingText(), "Waiting for G3");
    waitFor(250ms); // before the first note: still waiting, and the time on it grows
    EXPECT_EQ(played.size(), 1);
    EXPECT_NEAR(wait.secondsOnNote(), 0.25, 0.06);
    waitFor(4500ms);
    EXPECT_FALSE(engine().playing());
    EXPECT_EQ(played, (QStringList{"G3", "G3", "G3", "G3", "D4", "D4", "D4"}));
    EXPECT_EQ(wait.waitingNote(), schedule[6].note);
    EXPECT_EQ(wait.waitingText(), "Waiting for D4");
    // the learner stops: the cursor stays where it is
    waitFor(2000ms);
    EXPECT_EQ(played.size(), 7);
    EXPECT_GT(wait.secondsOnNote(), 2.0);
    EXPECT_EQ(count(AppEvent::COMPLETE), 0);
}

TEST_F(WaitModeTest, AWrongNoteIsNotAccepted) {
    platform.microphone.setRecording(take(6, 4), false); // a wrong note where the first D4 is
    send(AppEvent::WAIT_FOR_ME, true);
    send(AppEvent::PLAY);
    waitFor(3500ms);             // to just before the second D4
    EXPECT_EQ(played.size(), 5); // G3 four times passed, D4 waited for since
    EXPECT_EQ(wait.waitingText(), "Waiting for D4");
    EXPECT_EQ(wait.waitingNote(), schedule[4].note);
    EXPECT_GT(wait.secondsOnNote(), 0.9);
}

TEST_F(WaitModeTest, StopOrTurningItOffEndsTheFollowing) {
    platform.microphone.setRecording(take(6), false);
    send(AppEvent::WAIT_FOR_ME, true);
    send(AppEvent::PLAY);
    waitFor(1000ms);
    const qsizetype before = played.size();
    send(AppEvent::STOP);
    EXPECT_FALSE(wait.isFollowing());
    EXPECT_FALSE(platform.microphone.isCapturing());
    EXPECT_EQ(wait.waitingText(), "");
    waitFor(3000ms);
    EXPECT_EQ(played.size(), before);

    send(AppEvent::PLAY);
    EXPECT_TRUE(wait.isFollowing());
    clearSent();
    send(AppEvent::WAIT_FOR_ME, false);
    EXPECT_FALSE(wait.isFollowing());
    EXPECT_EQ(count(AppEvent::STOP), 1); // the control bar's Play/Stop goes back up
    // off: PLAY plays as before
    send(AppEvent::PLAY);
    EXPECT_FALSE(wait.isFollowing());
    EXPECT_TRUE(engine().playing());
    send(AppEvent::STOP);
}

TEST_F(WaitModeTest, TheWKeyTurnsItOver) {
    key(Qt::Key_W, "w");
    EXPECT_TRUE(wait.isOn());
    send(AppEvent::PLAY);
    EXPECT_TRUE(wait.isFollowing());
    EXPECT_FALSE(engine().playing());
    send(AppEvent::STOP);
    key(Qt::Key_W, "w");
    EXPECT_FALSE(wait.isOn());
}

// What is heard played in time turns the mode off and plays as it does with the mode off: the
// timing test ("Perform", then PLAY; W does nothing while it is open) and the gated plan's
// heard passes (their count-in included). The metronome plays its own clicks, the mode on or
// off.
TEST_F(WaitModeTest, WhatMustSoundPlaysAsWithTheModeOff) {
    struct Heard {
        bool on = true;
        bool following = true;
        bool playing = false;
        QStringList played;
        bool operator==(const Heard&) const = default;
    };
    TimingTestPanel* timing = nullptr;
    std::unique_ptr<PracticeGate> gate;
    MetronomePanel* metronome = nullptr;
    const struct {
        const char* name;
        std::function<void()> start;
        std::function<void()> end;
        std::chrono::milliseconds heardFor; // past the count-in
        bool turnsItOff;
    } cases[] = {
        {"timing test",
         [&] {
             click(bar().advancedButton());
             PopupMenu* menu = bar().advancedMenu();
             ASSERT_TRUE(menu);
             click(menu->rows()[int(menu->btns().indexOf("Perform"))]);
             for (QGraphicsItem* item : stage->root()->children())
                 if (auto* p = dynamic_cast<TimingTestPanel*>(item))
                     timing = p;
             ASSERT_TRUE(timing);
             key(Qt::Key_W, "w");
             send(AppEvent::PLAY);
         },
         [&] {
             send(AppEvent::STOP);
             if (timing)
                 click(timing->closeButton());
             timing = nullptr;
         },
         3000ms, true},
        {"gated plan",
         [&] {
             PracticeState::setPassage(1, 1);
             PracticeState::planOn = true;
             PracticeState::plan.gated = true;
             PracticeState::plan.countInBars = 1;
             gate = std::make_unique<PracticeGate>(*stage, *player, &platform.microphone);
             ASSERT_TRUE(gate->start());
             EXPECT_TRUE(platform.microphone.isCapturing());
         },
         [&] {
             send(AppEvent::STOP);
             gate.reset();
             PracticeState::reset();
         },
         12000ms, true},
        {"metronome",
         [&] {
             click(bar().metronomeButton());
             for (QGraphicsItem* item : stage->root()->children())
                 if (auto* p = dynamic_cast<MetronomePanel*>(item))
                     metronome = p;
             ASSERT_TRUE(metronome);
         },
         [&] {
             if (metronome)
                 click(metronome->closeButton());
             metronome = nullptr;
             EXPECT_FALSE(engine().playing());
         },
         3000ms, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Heard heard[2];
        for (const bool waitOn : {false, true}) {
            platform.microphone.setRecording(take(6), false);
            send(AppEvent::WAIT_FOR_ME, waitOn);
            played.clear();
            c.start();
            waitFor(c.heardFor);
            Heard& h = heard[waitOn ? 1 : 0];
            h.on = wait.isOn();
            h.following = wait.isFollowing();
            h.playing = engine().playing();
            h.played = played;
            c.end();
        }
        EXPECT_FALSE(heard[0].on);
        EXPECT_FALSE(heard[0].following);
        EXPECT_TRUE(heard[0].playing);
        EXPECT_EQ(heard[0].played.isEmpty(), !c.turnsItOff);
        EXPECT_EQ(heard[1].on, !c.turnsItOff);
        heard[1].on = heard[0].on;
        EXPECT_EQ(heard[1], heard[0]);
        EXPECT_FALSE(AppSettings::performButton);
    }
}

TEST_F(WaitModeTest, TheEndTellsTheTimeTakenAndCompletes) {
    platform.microphone.setRecording(take(schedule.size(), 999, 9), false);
    send(AppEvent::WAIT_FOR_ME, true);
    send(AppEvent::PLAY);
    for (int i = 0; i < 600 && count(AppEvent::COMPLETE) == 0; ++i)
        advance(50ms);
    ASSERT_EQ(count(AppEvent::COMPLETE), 1);
    // As after playback, the control bar moves on to the next routine and PLAY follows it.
    EXPECT_EQ(played.size(), qsizetype(schedule.size()) + 1);
    EXPECT_TRUE(wait.isFollowing());
    EXPECT_FALSE(engine().playing());
    // The last note was passed soon after its onset, 0.3 + 0.65 (n - 1) + 1.5 s in.
    EXPECT_NEAR(wait.lastSeconds(), 0.3 + 0.65 * double(schedule.size() - 1) + 1.5 + 0.05, 0.1);
    ASSERT_EQ(wait.longest().size(), 3u);
    EXPECT_EQ(wait.longest()[0].note, schedule[9].note); // waited for 2.15 s
    EXPECT_NEAR(wait.longest()[0].seconds, 2.15, 0.05);
    EXPECT_NEAR(wait.longest()[1].seconds, 0.65, 0.05);
    const QString summary = wait.summaryText();
    EXPECT_TRUE(summary.startsWith("The routine took 20.")) << summary.toStdString();
    EXPECT_TRUE(summary.contains("Longest: A4 2.1 s") || summary.contains("Longest: A4 2.2 s"))
        << summary.toStdString();
}

// The microphone heard on from one routine to the next (another user keeps it capturing, as
// the open Practice panel does): the last note, still ringing when the control bar moves on, is
// not taken for the next routine's first note of the same pitch; a new stroke is. The summary
// keeps the finished routine's note names.
TEST_F(WaitModeTest, TheNextRoutinesFirstNoteWaitsForANewSound) {
    std::vector<PlayedNote> notes;
    for (std::size_t i = 0; i < schedule.size(); ++i) {
        PlayedNote p;
        p.start = 0.3 + 0.65 * double(i) + (i >= 13 ? 1.5 : 0.0); // E5 late
        p.length = i + 1 == schedule.size() ? 3.0 : 0.5;          // the last G3 rings on
        p.hz = keyHz(schedule[i].key);
        notes.push_back(p);
    }
    const double lastAt = notes.back().start;
    notes.push_back({lastAt + 4.0, 1.0, keyHz(schedule.front().key)}); // a new stroke
    TakeSound sound;
    sound.seconds = lastAt + 6;
    platform.microphone.setRecording(synthesiseTake(notes, sound), false);
    const Microphone::Tap other = platform.microphone.start();
    send(AppEvent::WAIT_FOR_ME, true);
    send(AppEvent::PLAY);
    for (int i = 0; i < 600 && count(AppEvent::COMPLETE) == 0; ++i)
        advance(50ms);
    ASSERT_EQ(count(AppEvent::COMPLETE), 1);
    ASSERT_TRUE(wait.isFollowing()); // the next routine
    ASSERT_EQ(NoteSchedule::nameOf(player->notes().front()), "G3");
    EXPECT_NE(player->notes().size(), qsizetype(schedule.size())) << "another routine";
    waitFor(2000ms); // the old G3 rings on
    EXPECT_EQ(wait.waitingNote(), 0);
    EXPECT_EQ(wait.waitingText(), "Waiting for G3");
    waitFor(2500ms); // the new stroke
    EXPECT_EQ(wait.waitingNote(), 1);
    const QString summary = wait.summaryText();
    // (note 13 of the routine now is a G3)
    EXPECT_TRUE(summary.contains("Longest: E5 2.1 s") || summary.contains("Longest: E5 2.2 s"))
        << summary.toStdString();
    send(AppEvent::STOP);
    platform.microphone.stop(other);
}

TEST_F(WaitModeTest, ThePracticePanelsSwitchAndTexts) {
    platform.microphone.setRecording(take(6), false);
    QPointer<PracticePanel> panel = new PracticePanel({&synth, player.get(), nullptr, &wait});
    stage->addChild(panel.data());
    ASSERT_TRUE(panel->waitSwitch());
    EXPECT_FALSE(panel->waitSwitch()->isSelected());
    panel->waitSwitch()->click();
    EXPECT_TRUE(wait.isOn());
    EXPECT_TRUE(panel->waitSwitch()->isSelected());
    send(AppEvent::PLAY);
    EXPECT_TRUE(wait.isFollowing()); // the panel stays open while following
    EXPECT_EQ(panel->waitLabel()->text(), "Waiting for G3");
    waitFor(250ms);
    EXPECT_EQ(panel->waitTimeLabel()->text(), "0.2 s on this note");
    waitFor(2800ms);
    EXPECT_EQ(panel->waitLabel()->text(), "Waiting for D4");
    EXPECT_EQ(panel->waitSummaryLabel()->text(), "");
    send(AppEvent::STOP);
    EXPECT_EQ(panel->waitLabel()->text(), "");
    EXPECT_EQ(panel->waitTimeLabel()->text(), "");
    panel->waitSwitch()->click();
    EXPECT_FALSE(wait.isOn());
    EXPECT_FALSE(panel->waitSwitch()->isSelected());
    panel->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The first routine's measures 1 to 7 hold four notes each: measure m is notes 4 (m - 1) to
// 4 m - 1, the same pitch throughout (G3 D4 A4 E5 A4 D4 G3); measure 8 holds one G3.
TEST_F(WaitModeTest, TheRoutinesMeasuresAsThePassageCasesTakeThem) {
    const MeasureMap measures(RoutineState::scoreXML);
    ASSERT_EQ(measures.measureCount(), 8);
    ASSERT_EQ(schedule.size(), 29u);
    for (std::size_t i = 0; i < schedule.size(); ++i)
        EXPECT_EQ(schedule[i].note, int(i)) << "every note sounds";
    const auto third = measures.notes(3, 4);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->first, 8);
    EXPECT_EQ(third->count, 8);
    const auto last = measures.notes(8, 8);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->first, 28);
    EXPECT_EQ(last->count, 1);
}

// A passage: the cursor starts at its first note whatever the learner plays before it, moves
// with the learner to its last note, and then ends (COMPLETE, the routine stays) or, with
// Loop, starts again at its first note; the summary is the pass's.
TEST_F(WaitModeTest, FollowsAPassage) {
    struct Case {
        const char* name;
        int firstMeasure;
        int lastMeasure; // 0: to the end
        bool loop;
        std::vector<std::size_t> playedIndices; // what the learner plays, in order
        std::vector<std::size_t> cursor;        // the notes the cursor is sent to, in order
        bool completes;
        std::size_t waitsAt; // the index waited at in the end (when still following)
        double passSeconds;  // the summary's time (0: none expected)
    };
    auto cat = [](std::vector<std::size_t> a, const std::vector<std::size_t>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // One pass of notes played n (from 0) has its last onset at 0.3 + 0.65 n s and is passed
    // about 50 ms later.
    const std::vector<Case> cases = {
        {"measures 3 to 4", 3, 4, false, run(8, 15), run(8, 15), true, 0, 0.3 + 0.65 * 7 + 0.05},
        {"played from the routine's start, heard from the passage's", 2, 2, false, run(0, 7),
         run(4, 7), true, 0, 0.3 + 0.65 * 7 + 0.05},
        {"from measure 6 to the end", 6, 0, false, run(20, 28), run(20, 28), true, 0,
         0.3 + 0.65 * 8 + 0.05},
        {"looped: again from the first note", 3, 4, true, run(8, 15, 2), cat(run(8, 15, 2), {8}),
         false, 8, 0.65 * 8},
        {"looped on one pitch: the first note again needs a new stroke", 2, 2, true, run(4, 7, 2),
         cat(run(4, 7, 2), {4}), false, 4, 0.65 * 4},
        {"the routine's last measures, looped", 7, 0, true, run(24, 28, 2),
         cat(run(24, 28, 2), {24}), false, 24, 0.65 * 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PracticeState::setPassage(c.firstMeasure, c.lastMeasure);
        if ((bar().loopButton()->state() == ToggleButton::DOWN) != c.loop)
            key(Qt::Key_L, "l");
        ASSERT_EQ(PracticeState::loop, c.loop);
        platform.microphone.setRecording(takeOf(c.playedIndices), false);
        send(AppEvent::WAIT_FOR_ME, true);
        played.clear();
        clearSent();
        bar().playStopButton()->click(); // Play
        EXPECT_TRUE(wait.isFollowing());
        EXPECT_EQ(played, namesOf({c.cursor.front()})) << "at the passage's first note";
        EXPECT_EQ(wait.waitingNote(), schedule[c.cursor.front()].note);
        waitFor(std::chrono::milliseconds(
            std::lround((0.3 + 0.65 * double(c.playedIndices.size()) + 1.5) * 1000)));
        EXPECT_EQ(played, namesOf(c.cursor));
        EXPECT_EQ(count(AppEvent::COMPLETE), c.completes ? 1 : 0);
        EXPECT_EQ(count(AppEvent::LESSON), 0) << "the routine stays";
        EXPECT_EQ(wait.isFollowing(), !c.completes);
        if (c.completes)
            EXPECT_EQ(bar().playStopButton()->state(), ToggleButton::UP);
        else
            EXPECT_EQ(wait.waitingNote(), schedule[c.waitsAt].note);
        EXPECT_NEAR(wait.lastSeconds(), c.passSeconds, 0.1);
        EXPECT_TRUE(wait.summaryText().startsWith("The routine took "))
            << wait.summaryText().toStdString();
        EXPECT_LE(wait.longest().size(), 3u);
        for (const WaitMode::NoteTime& t : wait.longest())
            EXPECT_TRUE(std::any_of(c.cursor.begin(), c.cursor.end(), [&](std::size_t i) {
                return schedule[i].note == t.note;
            })) << "a note outside the passage among the longest";
        EXPECT_FALSE(engine().playing());
        send(AppEvent::STOP);
        send(AppEvent::WAIT_FOR_ME, false);
        PracticeState::clearPassage();
    }
}

// STOP, and each control that stops playback, ends the following of a looped passage; PLAY
// then starts at the passage's first note again.
TEST_F(WaitModeTest, StoppingEndsThePassagesFollowing) {
    struct Case {
        const char* name;
        std::function<void()> stop;
        bool reloads; // the routine is read again
    };
    const std::vector<Case> cases = {
        {"STOP", [this] { send(AppEvent::STOP); }, false},
        {"the control bar's Play/Stop", [this] { bar().playStopButton()->click(); }, false},
        {"the space key", [this] { key(Qt::Key_Space, " "); }, false},
        {"another routine", [this] { send(AppEvent::LESSON, false); }, true},
        {"Wait for me turned off", [this] { key(Qt::Key_W, "w"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PracticeState::setPassage(3, 4);
        PracticeState::loop = true;
        platform.microphone.setRecording(takeOf(run(8, 15, 3)), false);
        send(AppEvent::WAIT_FOR_ME, true);
        bar().playStopButton()->click(); // Play
        ASSERT_TRUE(wait.isFollowing());
        waitFor(6500ms); // into the second pass
        played.clear();
        clearSent();
        waitFor(1000ms);
        EXPECT_FALSE(played.isEmpty()) << "following before the stop";
        c.stop();
        played.clear();
        EXPECT_FALSE(wait.isFollowing());
        EXPECT_FALSE(platform.microphone.isCapturing());
        EXPECT_EQ(wait.waitingText(), "");
        if (!c.reloads)
            EXPECT_EQ(bar().playStopButton()->state(), ToggleButton::UP);
        else
            EXPECT_TRUE(waitForRoutine());
        waitFor(3000ms);
        EXPECT_TRUE(played.isEmpty());
        EXPECT_EQ(count(AppEvent::COMPLETE), 0);
        if (wait.isOn()) {
            send(AppEvent::PLAY);
            EXPECT_EQ(played, namesOf({8})) << "PLAY starts at the passage's first note";
            EXPECT_EQ(wait.waitingNote(), schedule[8].note);
        }
        send(AppEvent::STOP);
        send(AppEvent::WAIT_FOR_ME, false);
        PracticeState::clearPassage();
        PracticeState::loop = false;
    }
}

// Notes are heard at the Practice panel's reference pitch: a take tuned to it moves the cursor
// on, the same take against another reference a semitone or 40 cents away does not.
TEST_F(WaitModeTest, HearsAtThePracticePanelsReferencePitch) {
    struct Case {
        double panelHz;   // the Practice panel's reference pitch
        double takeHz;    // A4 of the take
        double takeCents; // the take's intonation against its own A4
        bool follows;
    };
    const std::vector<Case> cases = {
        {440, 440, 0, true},   {415, 415, 0, true},    {440, 415, 0, false},
        {430, 430, -30, true}, {440, 430, -30, false}, {415, 440, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "panel " << c.panelHz << " Hz, take " << c.takeHz
                                          << " Hz " << c.takeCents << " cents");
        QPointer<PracticePanel> panel = new PracticePanel({&synth, player.get(), nullptr, &wait});
        stage->addChild(panel.data());
        panel->setReferenceHz(c.panelHz);
        panel->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform.microphone.setRecording(takeOf(run(0, 5), c.takeHz, c.takeCents), false);
        send(AppEvent::WAIT_FOR_ME, true);
        played.clear();
        send(AppEvent::PLAY);
        EXPECT_EQ(wait.referenceHz(), c.panelHz);
        waitFor(4500ms);
        EXPECT_EQ(played, c.follows ? namesOf(run(0, 6)) : namesOf({0}));
        EXPECT_EQ(wait.waitingNote(), schedule[c.follows ? 6 : 0].note);
        send(AppEvent::STOP);
        send(AppEvent::WAIT_FOR_ME, false);
    }
}

} // namespace
} // namespace velmora::testing
