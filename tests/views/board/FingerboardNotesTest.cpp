// The routine's notes on the board and their playback states, on the virtual clock.
#include "BoardFixture.h"
#include "assets/fretBoard/Note.h"
#include "assets/fretBoard/NoteBck.h"
#include "assets/fretBoard/NoteText.h"
#include "model/AppSettings.h"
#include "model/RoutineState.h"
#include "view/fingerboard/BoardString.h"
#include "view/fingerboard/FingerboardView.h"
#include "view/fingerboard/StringLine.h"

namespace velmora {
namespace {

const QColor kRed(0xCF, 0x16, 0x1B);
const QColor kBlue(0x09, 0xAE, 0xED);

class FingerboardNotes : public BoardFixture {
protected:
    // A routine on strings 1 and 2 of the violin, with a rest and a note without fingering.
    FingerboardView& build(const QString& status = QStringLiteral("on")) {
        AppSettings::noteStatus = status;
        loadRoutine({{0, 1}, {3, 1}, {2, 2}, {-1, -1, -1, -1, true}, {-1, 3}});
        FingerboardView& fb = addFingerboard();
        send(AppEvent::LESSON);
        send(AppEvent::ADD_TO_SCORE);
        return fb;
    }
};

TEST_F(FingerboardNotes, OnlyTheRoutinesMarkersAndOpenStringsShow) {
    FingerboardView& fb = build();
    for (int i = 1; i <= 4; ++i) {
        for (int j = 0; j < 8; ++j) {
            SCOPED_TRACE(QStringLiteral("string %1 fret %2").arg(i).arg(j).toStdString());
            const bool routine = (i == 1 && (j == 0 || j == 3)) || (i == 2 && j == 2);
            EXPECT_EQ(fb.marker(i, j)->isVisible(), routine || j == 0);
        }
    }
    EXPECT_DOUBLE_EQ(fb.marker(1, 3)->opacity(), 1);
    EXPECT_DOUBLE_EQ(fb.marker(2, 2)->opacity(), 1);
    // Open markers and strings: full on the strings in use, half on the others.
    EXPECT_DOUBLE_EQ(fb.marker(1, 0)->opacity(), 1);
    EXPECT_DOUBLE_EQ(fb.marker(2, 0)->opacity(), 1);
    EXPECT_DOUBLE_EQ(fb.marker(3, 0)->opacity(), 0.5);
    EXPECT_DOUBLE_EQ(fb.marker(4, 0)->opacity(), 0.5);
    EXPECT_DOUBLE_EQ(fb.stringShape(1)->opacity(), 1);
    EXPECT_DOUBLE_EQ(fb.stringShape(3)->opacity(), 0.5);
    // A marker not in the routine keeps the creation state.
    EXPECT_DOUBLE_EQ(fb.marker(3, 4)->opacity(), 0.5);
    EXPECT_FALSE(fb.marker(1, 3)->bck()->tint());
}

TEST_F(FingerboardNotes, UpcomingTurnsRedThenBlueAfterOneSecondAtTheRoutinesTempo) {
    FingerboardView& fb = build();
    send(AppEvent::NEXT_NOTE, noteFor({3, 1}));
    Note* m = fb.marker(1, 3);
    EXPECT_EQ(m->bck()->tint(), kRed);
    EXPECT_EQ(m->text()->tint(), QColor(Qt::white));
    advance(999);
    EXPECT_EQ(m->bck()->tint(), kRed);
    advance(1);
    EXPECT_EQ(m->bck()->tint(), kBlue);
    EXPECT_EQ(m->text()->tint(), QColor(Qt::white));
    EXPECT_DOUBLE_EQ(m->opacity(), 1);
}

TEST_F(FingerboardNotes, SoundingShinesWhiteWithAGlowForTheNotesLength) {
    FingerboardView& fb = build();
    send(AppEvent::PLAY_NOTE, noteFor({2, 2}, 2)); // a half note: 2 s at 60 bpm
    Note* m = fb.marker(2, 2);
    EXPECT_EQ(m->bck()->tint(), QColor(Qt::white));
    EXPECT_EQ(m->text()->tint(), QColor(Qt::black));
    ASSERT_TRUE(m->bck()->glow());
    EXPECT_DOUBLE_EQ(m->bck()->glow()->blurX, 20);
    EXPECT_DOUBLE_EQ(m->bck()->glow()->blurY, 20);
    EXPECT_DOUBLE_EQ(m->bck()->glow()->strength, 3);
    advance(1999);
    EXPECT_TRUE(m->bck()->glow());
    advance(1);
    EXPECT_FALSE(m->bck()->glow());
    EXPECT_EQ(m->bck()->tint(), kBlue);
    EXPECT_EQ(m->text()->tint(), QColor(Qt::white));
}

TEST_F(FingerboardNotes, SoundingReplacesUpcomingAndReturnsAfterItsOwnTime) {
    FingerboardView& fb = build();
    Note* m = fb.marker(1, 3);
    send(AppEvent::NEXT_NOTE, noteFor({3, 1}));
    advance(600);
    send(AppEvent::PLAY_NOTE, noteFor({3, 1}, 1));
    EXPECT_EQ(m->bck()->tint(), QColor(Qt::white));
    advance(400); // the upcoming return would fall due here: cancelled
    EXPECT_EQ(m->bck()->tint(), QColor(Qt::white));
    advance(599);
    EXPECT_EQ(m->bck()->tint(), QColor(Qt::white));
    advance(1);
    EXPECT_EQ(m->bck()->tint(), kBlue);
}

TEST_F(FingerboardNotes, DoubleTempoHalvesTheTimes) {
    FingerboardView& fb = build();
    RoutineState::bpm = 120;
    Note* m = fb.marker(1, 3);
    send(AppEvent::NEXT_NOTE, noteFor({3, 1}));
    advance(499);
    EXPECT_EQ(m->bck()->tint(), kRed);
    advance(1);
    EXPECT_EQ(m->bck()->tint(), kBlue);
    send(AppEvent::PLAY_NOTE, noteFor({3, 1}, 1));
    advance(499);
    EXPECT_EQ(m->bck()->tint(), QColor(Qt::white));
    advance(1);
    EXPECT_EQ(m->bck()->tint(), kBlue);
}

// "Wait for me": the learner takes as long as they need, so the note to play stays lit and the
// next stays red until the learner moves on; STOP ends both.
TEST_F(FingerboardNotes, WaitingForTheLearnerHoldsTheNoteToPlayAndTheNext) {
    FingerboardView& fb = build();
    send(AppEvent::WAIT_FOR_ME, true);
    Note* open = fb.marker(1, 0);
    Note* third = fb.marker(1, 3);
    Note* second = fb.marker(2, 2);
    send(AppEvent::PLAY_NOTE, noteFor({0, 1}));
    send(AppEvent::NEXT_NOTE, noteFor({3, 1}));
    advance(10000); // far beyond the notes' times at the tempo
    EXPECT_EQ(open->bck()->tint(), QColor(Qt::white));
    EXPECT_TRUE(open->bck()->glow());
    EXPECT_EQ(third->bck()->tint(), kRed);
    // The learner plays it: the next one sounds, the one before is played.
    send(AppEvent::PLAY_NOTE, noteFor({3, 1}));
    send(AppEvent::NEXT_NOTE, noteFor({2, 2}));
    advance(10000);
    EXPECT_EQ(open->bck()->tint(), kBlue);
    EXPECT_FALSE(open->bck()->glow());
    EXPECT_EQ(third->bck()->tint(), QColor(Qt::white));
    EXPECT_TRUE(third->bck()->glow());
    EXPECT_EQ(second->bck()->tint(), kRed);
    // A double stop waited for: both notes sound together.
    send(AppEvent::PLAY_NOTE, noteFor({2, 2}));
    send(AppEvent::PLAY_NOTE, noteFor({0, 1}));
    advance(10000);
    EXPECT_EQ(third->bck()->tint(), kBlue);
    for (Note* m : {second, open}) {
        EXPECT_EQ(m->bck()->tint(), QColor(Qt::white));
        EXPECT_TRUE(m->bck()->glow());
    }
    send(AppEvent::NEXT_NOTE, noteFor({3, 1}));
    send(AppEvent::STOP);
    for (Note* m : {open, third, second}) {
        EXPECT_EQ(m->bck()->tint(), kBlue);
        EXPECT_FALSE(m->bck()->glow());
    }
    // Off again: the times at the tempo hold as before.
    send(AppEvent::WAIT_FOR_ME, false);
    send(AppEvent::PLAY_NOTE, noteFor({3, 1}, 1));
    advance(1000);
    EXPECT_EQ(third->bck()->tint(), kBlue);
}

TEST_F(FingerboardNotes, OffNeverShowsRed) {
    FingerboardView& fb = build(QStringLiteral("off"));
    Note* m = fb.marker(1, 3);
    send(AppEvent::NEXT_NOTE, noteFor({3, 1}));
    EXPECT_EQ(m->bck()->tint(), kBlue);
    advance(1000);
    EXPECT_EQ(m->bck()->tint(), kBlue);
    send(AppEvent::PLAY_NOTE, noteFor({3, 1}));
    EXPECT_EQ(m->bck()->tint(), QColor(Qt::white));
    advance(1000);
    EXPECT_EQ(m->bck()->tint(), kBlue);
}

TEST_F(FingerboardNotes, TemporaryShowsFrettedMarkersOnlyWhileTheirNoteIsNear) {
    FingerboardView& fb = build(QStringLiteral("temporary"));
    Note* fretted = fb.marker(1, 3);
    Note* open = fb.marker(1, 0);
    EXPECT_DOUBLE_EQ(fretted->opacity(), 0);
    EXPECT_DOUBLE_EQ(open->opacity(), 1);

    send(AppEvent::NEXT_NOTE, noteFor({3, 1}));
    EXPECT_DOUBLE_EQ(fretted->opacity(), 1);
    EXPECT_EQ(fretted->bck()->tint(), kRed);
    advance(1000);
    EXPECT_DOUBLE_EQ(fretted->opacity(), 0);

    send(AppEvent::PLAY_NOTE, noteFor({3, 1}, 0.5));
    EXPECT_DOUBLE_EQ(fretted->opacity(), 1);
    advance(500);
    EXPECT_DOUBLE_EQ(fretted->opacity(), 0);

    // The open string never vanishes.
    send(AppEvent::NEXT_NOTE, noteFor({0, 1}));
    send(AppEvent::PLAY_NOTE, noteFor({0, 1}));
    advance(3000);
    EXPECT_DOUBLE_EQ(open->opacity(), 1);
    EXPECT_TRUE(open->isVisible());
}

TEST_F(FingerboardNotes, ANoteWithoutFingeringLightsNothing) {
    FingerboardView& fb = build();
    send(AppEvent::NEXT_NOTE, noteFor({-1, 3}));
    send(AppEvent::PLAY_NOTE, noteFor({-1, 3}));
    for (int i = 1; i <= 4; ++i)
        for (int j = 0; j < 8; ++j)
            EXPECT_FALSE(fb.marker(i, j)->bck()->tint()) << i << " " << j;
}

TEST_F(FingerboardNotes, TheEasyFingeringIsTheOneShownAndLit) {
    AppSettings::noteStatus = QStringLiteral("on");
    loadRoutine({{7, 2, 2, 1}, {5, 3, 0, 2}});
    RoutineState::easy = true;
    FingerboardView& fb = addFingerboard();
    send(AppEvent::LESSON);
    send(AppEvent::ADD_TO_SCORE);
    EXPECT_TRUE(fb.marker(1, 2)->isVisible());
    EXPECT_FALSE(fb.marker(2, 7)->isVisible());
    EXPECT_FALSE(fb.marker(3, 5)->isVisible());

    send(AppEvent::NEXT_NOTE, noteFor({7, 2, 2, 1}));
    EXPECT_EQ(fb.marker(1, 2)->bck()->tint(), kRed);
    EXPECT_FALSE(fb.marker(2, 7)->bck()->tint());

    // The score switches to the file's fingering.
    RoutineState::easy = false;
    send(AppEvent::EASY_SCORE);
    EXPECT_FALSE(fb.marker(1, 2)->isVisible());
    EXPECT_TRUE(fb.marker(2, 7)->isVisible());
    EXPECT_TRUE(fb.marker(3, 5)->isVisible());
    EXPECT_DOUBLE_EQ(fb.stringShape(1)->opacity(), 0.5);
    EXPECT_DOUBLE_EQ(fb.stringShape(2)->opacity(), 1);
    EXPECT_DOUBLE_EQ(fb.marker(1, 0)->opacity(), 0.5);
    EXPECT_DOUBLE_EQ(fb.marker(3, 0)->opacity(), 1);
}

TEST_F(FingerboardNotes, StringsVibrateOnIosOnly) {
    FingerboardView& fb = build();
    StringLine* line = fb.stringShape(1)->line();
    send(AppEvent::PLAY_NOTE, noteFor({3, 1}, 1));
    advance(600);
    EXPECT_DOUBLE_EQ(line->glowAlpha(), 0);
    EXPECT_DOUBLE_EQ(line->y(), 0);

    AppSettings::isIos = true;
    send(AppEvent::PLAY_NOTE, noteFor({3, 1}, 1)); // d = 1 s
    advance(250);
    EXPECT_NEAR(line->glowAlpha(), 0.75, 1e-9);
    EXPECT_DOUBLE_EQ(line->y(), 1);
    advance(750); // the glow fades from 0.5 s to 1 s
    EXPECT_NEAR(line->glowAlpha(), 0, 1e-9);
    EXPECT_NEAR(line->y(), 0, 1e-9);
}

// Playback at 84 bpm, the routine's own tempo: a quarter note lasts 60 / 84 s.
class FingerboardAt84 : public FingerboardNotes {
protected:
    static constexpr int kQuarterMs = 714;
    void SetUp() override {
        build();
        RoutineState::bpm = 84;
        RoutineState::origBpm = 84;
    }
    RoutineNote at(const TestNote& n, int x, double quarters = 1) const {
        RoutineNote note = noteFor(n, quarters);
        note.x = x;
        return note;
    }
    // A note's PLAY_NOTE together with the NEXT_NOTE of what follows, in either order.
    void together(const std::vector<RoutineNote>& playing, const std::vector<RoutineNote>& next,
                  bool nextFirst) {
        if (nextFirst)
            for (const RoutineNote& n : next)
                send(AppEvent::NEXT_NOTE, n);
        for (const RoutineNote& n : playing)
            send(AppEvent::PLAY_NOTE, n);
        if (!nextFirst)
            for (const RoutineNote& n : next)
                send(AppEvent::NEXT_NOTE, n);
    }
    static bool sounding(const Note* m) {
        return m->bck()->tint() == QColor(Qt::white) && m->bck()->glow().has_value() &&
               m->text()->tint() == QColor(Qt::black);
    }
};

TEST_F(FingerboardAt84, TheGlowLastsTheNotesRealLength) {
    // A half-note E, then F#: E stops sounding as F# begins.
    Note* e = view->marker(2, 2);
    Note* fis = view->marker(1, 3);
    send(AppEvent::PLAY_NOTE, at({2, 2}, 100, 2));
    advance(2 * kQuarterMs);
    EXPECT_TRUE(sounding(e)); // 2 x 60 / 84 s = 1428.6 ms
    advance(1);
    send(AppEvent::PLAY_NOTE, at({3, 1}, 200));
    EXPECT_FALSE(sounding(e));
    EXPECT_EQ(e->bck()->tint(), kBlue);
    EXPECT_TRUE(sounding(fis));
}

TEST_F(FingerboardAt84, ARepeatedNoteKeepsSoundingWithTheUpcomingRing) {
    for (bool nextFirst : {false, true}) {
        SCOPED_TRACE(nextFirst ? "NEXT_NOTE first" : "PLAY_NOTE first");
        Note* m = view->marker(1, 3);
        send(AppEvent::NEXT_NOTE, at({3, 1}, 100));
        EXPECT_EQ(m->bck()->tint(), kRed);
        advance(kQuarterMs);
        // The first sounds while the second, at the same place, is announced.
        together({at({3, 1}, 100)}, {at({3, 1}, 200)}, nextFirst);
        EXPECT_TRUE(sounding(m));
        EXPECT_EQ(m->bck()->ring(), kRed);
        advance(kQuarterMs - 1);
        EXPECT_TRUE(sounding(m));
        EXPECT_EQ(m->bck()->ring(), kRed);
        advance(1);
        // Its sound has ended: the place shows what comes next.
        EXPECT_FALSE(sounding(m));
        EXPECT_EQ(m->bck()->tint(), kRed);
        EXPECT_FALSE(m->bck()->ring());
        // The second sounds, with nothing after it.
        send(AppEvent::PLAY_NOTE, at({3, 1}, 200));
        EXPECT_TRUE(sounding(m));
        EXPECT_FALSE(m->bck()->ring());
        advance(kQuarterMs + 1);
        EXPECT_EQ(m->bck()->tint(), kBlue);
        EXPECT_FALSE(m->bck()->glow());
        advance(2000);
    }
}

TEST_F(FingerboardAt84, ConsecutiveOpenStringDoubleStopsStaySounding) {
    // Open A and E together, three times over.
    for (bool nextFirst : {false, true}) {
        SCOPED_TRACE(nextFirst ? "NEXT_NOTE first" : "PLAY_NOTE first");
        Note* upper = view->marker(1, 0);
        Note* lower = view->marker(2, 0);
        const std::vector<RoutineNote> first = {at({0, 2}, 100), at({0, 1}, 100)};
        const std::vector<RoutineNote> second = {at({0, 2}, 200), at({0, 1}, 200)};
        const std::vector<RoutineNote> third = {at({0, 2}, 300), at({0, 1}, 300)};
        for (const RoutineNote& n : first)
            send(AppEvent::NEXT_NOTE, n);
        advance(kQuarterMs);
        together(first, second, nextFirst);
        for (Note* m : {upper, lower}) {
            EXPECT_TRUE(sounding(m));
            EXPECT_EQ(m->bck()->ring(), kRed);
        }
        advance(kQuarterMs);
        together(second, third, nextFirst);
        for (Note* m : {upper, lower}) {
            EXPECT_TRUE(sounding(m));
            EXPECT_EQ(m->bck()->ring(), kRed);
        }
        advance(kQuarterMs);
        together(third, {}, nextFirst);
        for (Note* m : {upper, lower}) {
            EXPECT_TRUE(sounding(m));
            EXPECT_FALSE(m->bck()->ring());
        }
        advance(kQuarterMs + 1);
        for (Note* m : {upper, lower})
            EXPECT_EQ(m->bck()->tint(), kBlue);
        advance(2000);
    }
}

TEST_F(FingerboardNotes, TheTeachersFingeringShowsTheStringsItChooses) {
    // B4 E5 C#5 E5 where the table puts them: E5 on the open E string. A teacher plays it with
    // the fourth finger on the A string (fret 7); the cello and the fretted programs keep the
    // table's places, as the violin does with the table's fingering.
    struct Case {
        const char* variant;
        bool teacher;
        bool taught;
    };
    for (const Case& c :
         {Case{"violin", true, true}, Case{"viola", true, true}, Case{"violin", false, false},
          Case{"cello", true, false}, Case{"mandolin", true, false}}) {
        SCOPED_TRACE(std::string(c.variant) + (c.teacher ? " teacher" : " table"));
        AppSettings::reset();
        AppSettings::softwareVariant = QLatin1String(c.variant);
        AppSettings::teacherFingering = c.teacher;
        loadRoutine({{2, 2}, {0, 1}, {4, 2}, {0, 1}});
        FingerboardView& fb = addFingerboard();
        send(AppEvent::LESSON);
        send(AppEvent::ADD_TO_SCORE);
        EXPECT_EQ(fb.marker(2, 7)->isVisible(), c.taught);
        EXPECT_DOUBLE_EQ(fb.stringShape(1)->opacity(), c.taught ? 0.5 : 1);
        // Playback lights the place shown.
        send(AppEvent::NEXT_NOTE, noteFor({0, 1}));
        EXPECT_EQ(fb.marker(2, 7)->bck()->tint() == kRed, c.taught);
        EXPECT_EQ(fb.marker(1, 0)->bck()->tint() == kRed, !c.taught);
    }
}

} // namespace
} // namespace velmora
