// The score view on a stage, offscreen, on the virtual clock: frame, fitting, following
// playback, arrows, dragging, zoom and the easy-fingering switch.
#include "view/score/ScoreView.h"

#include "EntryList.h"
#include "assets/score/Arrow.h"
#include "assets/score/EasyTab.h"
#include "assets/score/ZoomIn.h"
#include "assets/score/ZoomOut.h"
#include "events/AppEvent.h"
#include "model/AppSettings.h"
#include "model/RoutineState.h"
#include "platform/display/Stage.h"
#include "platform/testing/ScopedPlatform.h"
#include "view/score/PassageBand.h"
#include "view/score/ScoreSymbolItem.h"
#include "view/score/StrokeItem.h"

#include <QCoreApplication>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace velmora {
namespace {

using namespace std::chrono_literals;
using testing::EntryList;

// Builds a routine of quarter notes whose frets cycle 0 to 4. Spacing 60 puts the notes at x 100,
// 160, 220, 280 and so on; even notes carry easy fret 2 on string 1.
std::string routineXml(int notes, int spacing) {
    std::string xml = "<e><clef startX='0' sign='G' line='2' octaveChange='' fifths='1'/>"
                      "<time startX='32' beats='4' type='4' symbol=''/>";
    for (int i = 0; i < notes; ++i) {
        const int x = 100 + i * spacing;
        // Odd notes have no easy fingering; the file's fingering is on string 2.
        const std::string easy =
            i % 2 ? "easyFret='-1' easyString='-1'" : "easyFret='2' easyString='1'";
        xml += "<note startX='0' x='" + std::to_string(x) + "' fret='" + std::to_string(i % 5) +
               "' string='2' " + easy +
               "><pitch><step>A</step><octave>4</octave></pitch><type>quarter</type>"
               "<stem default-y='-10'>down</stem></note>";
        // A bar follows each fourth note, half a step on: 8 notes at spacing 60 get bars at 310
        // and 550. The score therefore ends with a bar when the note count is a multiple of four,
        // which the tests looking for a closing bar need.
        if (i % 4 == 3)
            xml += "<measure startX='" + std::to_string(x + spacing / 2) + "'/>";
    }
    return xml + "</e>";
}

// Holds one view on one stage and records the events that reach the stage. Tests engrave through
// show() and then drive the view by stage events, pointer calls or direct calls, moving time with
// platform.advance().
class ScoreViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Settings and routine state are static, so values left by an earlier test would otherwise
        // decide the zoom, scroll manner or fingering of this one.
        AppSettings::reset();
        RoutineState::reset();
        stage.setSize(1080, 700); // W = 1000
        view = stage.addChild(new ScoreView());
        for (const QString& type : {AppEvent::STOP, AppEvent::LESSON, AppEvent::EASY_SCORE})
            stage.addEventListener(this, type, [this](const Event& e) { sent << e.type(); });
    }
    void TearDown() override {
        // The listeners capture this and write to sent, which is destroyed before the stage
        // because it is declared after it. They have to go while the whole fixture still exists.
        stage.removeEventListeners(this);
        AppSettings::reset();
        RoutineState::reset();
    }

    // LESSON, the frame, then ADD_TO_SCORE, as the main screen and the player send them.
    void show(const EntryList& list, bool easy = false, int height = 300) {
        entries = &list;
        RoutineState::scoreXML = list.entries();
        RoutineState::stringsNo = 4;
        RoutineState::stringOffset = 1;
        RoutineState::easy = easy;
        stage.dispatchEvent(AppEvent(AppEvent::LESSON));
        // The frame height has to be known before ADD_TO_SCORE, since fitting works from it. The
        // clipping area is 40 px lower than the frame, so the default 300 leaves 260.
        view->drawBck(height);
        stage.dispatchEvent(AppEvent(AppEvent::ADD_TO_SCORE));
        // The LESSON dispatched above was recorded too. Clearing here means that sent afterwards
        // holds what the test itself provokes.
        sent.clear();
    }
    void playNote(int x) {
        RoutineNote note;
        note.x = x;
        stage.dispatchEvent(AppEvent(AppEvent::PLAY_NOTE, note));
    }
    // The holder at x 20 and scale 1, so that track x = view x - 20.
    void unscaled() {
        // Fitting picks a scale that depends on the engraved height, which would make pixel
        // thresholds awkward to state. Call this after show(), because engraving fits the holder
        // again and undoes it.
        view->holder()->setScaleX(1);
        view->holder()->setScaleY(1);
        view->holder()->setX(20);
    }
    // Collects the fingering labels in the order the container yields them; the expected lists
    // count on that being note order.
    QStringList labelTexts() const {
        QStringList out;
        for (const auto& [index, label] : view->items().labels)
            out << label->text();
        return out;
    }
    QList<double> labelYs() const {
        QList<double> out;
        for (const auto& [index, label] : view->items().labels)
            out << label->y();
        return out;
    }

    // Declared before the stage so that it is built first and destroyed last; the stage and its
    // view live entirely within the platform's lifetime.
    ScopedPlatform platform;
    Stage stage;
    ScoreView* view = nullptr;
    const EntryList* entries = nullptr;
    // Types of the STOP, LESSON and EASY_SCORE events seen on the stage, in order of arrival,
    // duplicates included.
    QStringList sent;
};

TEST_F(ScoreViewTest, FrameAndClippingArea) {
    EXPECT_EQ(view->pos(), QPointF(20, 76));
    // The frame is the stage width less 40, here 1040. The clipping area lies 20 px inside it on
    // each side, which gives 1000 by 360 for a height of 400.
    view->drawBck(400);
    EXPECT_EQ(view->graphics().bounds(), QRectF(0, 0, 1040, 400));
    EXPECT_EQ(view->mask()->pos(), QPointF(20, 20));
    EXPECT_EQ(view->mask()->graphics().bounds(), QRectF(0, 0, 1000, 360));
    EXPECT_EQ(view->holder()->x(), 20);
}

TEST_F(ScoreViewTest, ControlsAppearWithTheFirstEngraving) {
    EXPECT_FALSE(view->zoomInButton()->isVisible());
    EXPECT_FALSE(view->rightArrow()->isVisible());
    view->drawStaffs(); // before the first LESSON: nothing
    EXPECT_EQ(view->staff1(), nullptr);

    const EntryList list(routineXml(8, 60).c_str());
    show(list);
    EXPECT_TRUE(view->zoomInButton()->isVisible());
    EXPECT_TRUE(view->zoomOutButton()->isVisible());
    EXPECT_TRUE(view->rightArrow()->isVisible());
    EXPECT_TRUE(view->leftArrow()->isVisible());
    EXPECT_FALSE(view->easyTab()->isVisible()); // no easy fingering
    // Placement in the view, with mw 1000 and mh 260.
    const double zoomWidth = view->zoomInButton()->width();
    EXPECT_DOUBLE_EQ(zoomWidth, 30); // 60 px artwork at 0.5
    // The sums come to x 990 for zoom in and 948 for zoom out, both 12 px from the top.
    EXPECT_EQ(view->zoomInButton()->pos(), QPointF(1000 - zoomWidth + 20, 12));
    EXPECT_EQ(view->zoomOutButton()->pos(), QPointF(990 - zoomWidth - 12, 12));
    EXPECT_EQ(view->rightArrow()->pos(), QPointF(990, 260));
    // A negative horizontal scale draws the arrow leftwards from its own x. Placing it at its
    // width plus 10 leaves its visible left edge 10 px inside the view.
    EXPECT_EQ(view->leftArrow()->x(), view->leftArrow()->width() + 10);
    EXPECT_EQ(view->leftArrow()->scaleX(), -0.6); // mirrored
    EXPECT_EQ(view->rightArrow()->opacity(), 0.6);
    // The controls are in front of the score.
    EXPECT_EQ(view->childAt(view->numChildren() - 1), view->easyTab());
}

TEST_F(ScoreViewTest, FittingToTheClippingAreaAndZoom) {
    const EntryList list(routineXml(8, 60).c_str());
    // Set before show(), since the zoom takes effect when the score is engraved and fitted.
    AppSettings::scoreZoom = 1.0;
    show(list);
    DisplayObject* holder = view->holder();
    const double scaledHeight = holder->childrenBoundingRect().height() * holder->scaleY();
    EXPECT_NEAR(scaledHeight, 260, 1.0); // fills the clipping area at zoom 1
    EXPECT_NEAR(holder->y(), 20, 1.0);
    // The staff lines scroll with the score and end at its closing bar, whatever the scale.
    EXPECT_EQ(view->lines()->parentItem(), holder);
    // Bars are strokes among the children of the notation staff. The loop keeps the last one of
    // width 3, which marks the closing bar among the thinner ones.
    const StrokeItem* closing = nullptr;
    for (QGraphicsItem* child : view->staff1()->childItems()) {
        if (auto* stroke = dynamic_cast<const StrokeItem*>(child);
            stroke && stroke->stroke().width == 3)
            closing = stroke;
    }
    ASSERT_NE(closing, nullptr);
    EXPECT_DOUBLE_EQ(view->lines()->graphics().bounds().left(), 0);
    // Both values are in unscaled holder coordinates, so they can be compared directly at whatever
    // scale the fitting chose.
    EXPECT_DOUBLE_EQ(view->lines()->graphics().bounds().right(), closing->stroke().from.x());
    // The tablature clef spans the four string lines.
    DisplayObject* clef = view->staff2()->childByName(QStringLiteral("clef"));
    ASSERT_NE(clef, nullptr);
    EXPECT_NEAR(clef->boundingRect().height() * clef->scaleY(), 24, 1e-6);

    AppSettings::scoreZoom = 0.5;
    show(list);
    const double half = holder->childrenBoundingRect().height() * holder->scaleY();
    EXPECT_NEAR(half, 130, 1.0);
    // The score is bottom aligned: at half zoom it is 130 high and starts at 150, so that it ends
    // at 20 + 260 = 280. At zoom 1 the same rule gives the top at 20.
    EXPECT_NEAR(holder->y() + half, 280, 1.0); // at the bottom of the clipping area
}

TEST_F(ScoreViewTest, ZoomStepsAndLimits) {
    const EntryList list(routineXml(8, 60).c_str());
    show(list);
    EXPECT_EQ(AppSettings::scoreZoom, 0.9);
    view->onZoomIn();
    EXPECT_EQ(AppSettings::scoreZoom, 1.0); // exactly, not 0.9999...
    // A zoom step does not engrave by itself. It stops playback and asks for the lesson again, in
    // that order; nothing in this fixture answers with ADD_TO_SCORE, so the score stays empty
    // afterwards.
    EXPECT_EQ(sent, (QStringList{AppEvent::STOP, AppEvent::LESSON}));
    // The button opacities are read after time has passed, once their fade has had time to end.
    platform.advance(300ms);
    EXPECT_EQ(view->zoomInButton()->opacity(), 0.5);
    EXPECT_EQ(view->zoomOutButton()->opacity(), 1.0);
    sent.clear();
    view->onZoomIn(); // at the limit: nothing at all
    EXPECT_EQ(AppSettings::scoreZoom, 1.0);
    EXPECT_TRUE(sent.isEmpty());

    // Ten calls are more than needed: seven steps of 0.1 lead from 1.0 to 0.3 and the other three
    // must have no effect. The comparison below is exact, so the rounding errors of repeated
    // subtraction must not build up.
    for (int i = 0; i < 10; ++i)
        view->onZoomOut();
    platform.advance(300ms);
    EXPECT_EQ(AppSettings::scoreZoom, 0.3);
    EXPECT_EQ(view->zoomOutButton()->opacity(), 0.5);
    EXPECT_EQ(view->zoomInButton()->opacity(), 1.0);
    EXPECT_EQ(sent.count(AppEvent::LESSON), 7); // 1.0 down to 0.3
    sent.clear();
    view->onZoomOut();
    EXPECT_EQ(AppSettings::scoreZoom, 0.3);
    EXPECT_TRUE(sent.isEmpty());
    view->onZoomIn();
    EXPECT_EQ(AppSettings::scoreZoom, 0.4);
}

TEST_F(ScoreViewTest, CursorMovesAndTakesTheProgressColour) {
    const EntryList list(routineXml(8, 60).c_str());
    show(list);
    AppSettings::scrollType = 0; // no scrolling
    playNote(160);
    platform.advance(250ms);
    EXPECT_EQ(view->progress()->x(), 160);
    EXPECT_DOUBLE_EQ(view->progress()->opacity(), 0.7);
    // White makes the cursor invisible by opacity, not by hiding it or halting it; its position
    // must keep following the notes so that scrolling can still rely on it.
    AppSettings::progressColor = QStringLiteral("0xFFFFFF");
    playNote(220);
    platform.advance(250ms);
    EXPECT_EQ(view->progress()->x(), 220); // moves, unseen
    EXPECT_EQ(view->progress()->opacity(), 0.0);
}

// The glide takes 250 ms or the length of the note, whichever is shorter. The length in seconds is
// quarters times 60 / bpm: 0.5 x 60 / 200 = 0.15, while 2 x 60 / 84 is about 1.43 and leaves the
// usual 0.25.
TEST_F(ScoreViewTest, CursorGlideNeverOutlastsTheNote) {
    const EntryList list(routineXml(8, 60).c_str());
    show(list);
    AppSettings::scrollType = 0;
    struct Case {
        double bpm;
        double quarters;
        std::chrono::milliseconds arrives; // when the cursor stands on the note
    };
    const std::vector<Case> cases = {
        {200, 0.5, 150ms}, // eighths at 200 bpm: 0.15 s apart
        {200, 1.0, 250ms}, // a quarter at 200 bpm lasts 0.3 s: the usual glide
        {60, 0.25, 250ms}, // a sixteenth at 60 bpm: 0.25 s
        {84, 2.0, 250ms},
    };
    int x = 100;
    for (const Case& c : cases) {
        RoutineState::bpm = c.bpm;
        RoutineNote note;
        // Each case moves the cursor 60 px further, to 160, 220, 280 and 340, so that there is a
        // distance to cover and an early arrival would show.
        note.x = x += 60;
        note.duration = c.quarters;
        stage.dispatchEvent(AppEvent(AppEvent::PLAY_NOTE, note));
        // Checking one millisecond before the arrival and again on it pins the glide's length from
        // both sides.
        platform.advance(c.arrives - 1ms);
        EXPECT_LT(view->progress()->x(), x) << c.bpm << " " << c.quarters;
        platform.advance(1ms);
        EXPECT_EQ(view->progress()->x(), x) << c.bpm << " " << c.quarters;
    }
    // Eighths at 200 bpm, one after another: the cursor is on each note as the next sounds.
    RoutineState::bpm = 200;
    for (int k = 0; k < 8; ++k) {
        RoutineNote note;
        note.x = 600 + 20 * k;
        note.duration = 0.5;
        stage.dispatchEvent(AppEvent(AppEvent::PLAY_NOTE, note));
        platform.advance(150ms);
        EXPECT_EQ(view->progress()->x(), note.x);
    }
}

// As the player sends them: each note's NEXT_NOTE a quarter note before its PLAY_NOTE. The
// cursor stands on every note at the moment it sounds, whatever the scrolling.
TEST_F(ScoreViewTest, TheCursorArrivesAsEachNoteSounds) {
    const EntryList list(routineXml(40, 60).c_str());
    const struct {
        double bpm;
        std::vector<double> lengths; // in quarter notes; 0: a chord's note with the next
    } cases[] = {
        {200, std::vector<double>(16, 0.25)}, // sixteenths: 75 ms apart, a quarter is 300 ms
        {60, std::vector<double>(16, 0.25)},
        {200, {1, 0.5, 0.5, 0, 0.25, 0.25, 2, 0.25, 0.25, 0.5}},
        {60, {1, 0.5, 0.5, 0, 0.25, 0.25, 2, 0.25, 0.25, 0.5}},
    };
    for (const auto& c : cases) {
        for (const int scrollType : {0, 1, 2, 3}) {
            SCOPED_TRACE(std::to_string(c.bpm) + " bpm, scroll " + std::to_string(scrollType));
            show(list);
            unscaled();
            AppSettings::scrollType = scrollType;
            RoutineState::bpm = c.bpm;
            const double quarterMs = 60000 / c.bpm;
            struct Timed {
                double at;
                bool sounds;
                RoutineNote note;
            };
            std::vector<Timed> events;
            double at = 0;
            int x = 80;
            for (const double length : c.lengths) {
                RoutineNote note;
                note.x = x;
                note.duration = length;
                events.push_back({at, false, note});
                events.push_back({at + quarterMs, true, note});
                at += length * quarterMs;
                if (length > 0)
                    x += 60;
            }
            std::stable_sort(events.begin(), events.end(),
                             [](const Timed& a, const Timed& b) { return a.at < b.at; });
            std::int64_t now = 0;
            for (const Timed& e : events) {
                const auto due = std::int64_t(std::llround(e.at));
                platform.advance(std::chrono::milliseconds(due - now));
                now = due;
                if (e.sounds) {
                    EXPECT_NEAR(view->progress()->x(), e.note.x, 2) << "at " << due << " ms";
                }
                stage.dispatchEvent(
                    AppEvent(e.sounds ? AppEvent::PLAY_NOTE : AppEvent::NEXT_NOTE, e.note));
                if (e.sounds) {
                    EXPECT_NEAR(view->progress()->x(), e.note.x, 2) << "at " << due << " ms";
                }
            }
            stage.dispatchEvent(AppEvent(AppEvent::STOP));
        }
    }
}

// "Wait for me": the next note is announced at once, but it is due only when the learner has
// played the one before; the cursor stays on the note waited for, however long that takes.
TEST_F(ScoreViewTest, WaitingForTheLearnerTheCursorStaysOnTheNoteToPlay) {
    const EntryList list(routineXml(40, 60).c_str());
    show(list);
    unscaled();
    RoutineState::bpm = 120;
    stage.dispatchEvent(AppEvent(AppEvent::WAIT_FOR_ME, true));
    stage.dispatchEvent(AppEvent(AppEvent::PLAY));
    RoutineNote first, second;
    first.x = 300;
    second.x = 360;
    first.duration = second.duration = 1;
    stage.dispatchEvent(AppEvent(AppEvent::PLAY_NOTE, first));
    stage.dispatchEvent(AppEvent(AppEvent::NEXT_NOTE, second));
    platform.advance(5000ms);
    EXPECT_EQ(view->progress()->x(), first.x);
    stage.dispatchEvent(AppEvent(AppEvent::PLAY_NOTE, second));
    platform.advance(1000ms);
    EXPECT_EQ(view->progress()->x(), second.x);
    stage.dispatchEvent(AppEvent(AppEvent::STOP));
    stage.dispatchEvent(AppEvent(AppEvent::WAIT_FOR_ME, false));
}

// The skip manner reads the cursor's place before the sounding note, the previous note's,
// though the cursor already stands on the new one.
TEST_F(ScoreViewTest, SkipWithTimedGlidesDecidesOnThePreviousNote) {
    const EntryList list(routineXml(40, 60).c_str());
    show(list);
    unscaled();
    AppSettings::scrollType = 3;
    RoutineState::bpm = 60;
    RoutineNote first, second;
    first.x = 950;
    second.x = 980;
    stage.dispatchEvent(AppEvent(AppEvent::NEXT_NOTE, first));
    platform.advance(1000ms);
    stage.dispatchEvent(AppEvent(AppEvent::NEXT_NOTE, second));
    stage.dispatchEvent(AppEvent(AppEvent::PLAY_NOTE, first));
    EXPECT_EQ(view->progress()->x(), 950);
    EXPECT_EQ(view->holder()->x(), 20); // the cursor was at 0 before this note
    platform.advance(1000ms);
    EXPECT_EQ(view->progress()->x(), 980);
    stage.dispatchEvent(AppEvent(AppEvent::PLAY_NOTE, second));
    EXPECT_EQ(view->holder()->x(), 100 - 950); // before it, at 950: the page turns
}

TEST_F(ScoreViewTest, AResizeFitsTheScoreAtOnce) {
    const EntryList list(routineXml(40, 60).c_str());
    AppSettings::scoreZoom = 1.0;
    show(list, false, 300);
    DisplayObject* holder = view->holder();
    // Wider and taller: 1920 x 1080 with a taller score area.
    stage.setSize(1920, 1080);
    // The redraw alone has to refit the engraved score, with no LESSON or ADD_TO_SCORE in between.
    // A height of 500 gives a clipping area of 460.
    view->drawBck(500);
    EXPECT_NEAR(holder->childrenBoundingRect().height() * holder->scaleY(), 460, 1.0);
    EXPECT_NEAR(holder->y(), 20, 1.0);
    EXPECT_EQ(view->zoomInButton()->pos(), QPointF(1840 - view->zoomInButton()->width() + 20, 12));
    EXPECT_EQ(view->rightArrow()->pos(), QPointF(1830, 460));
    // The staff lines still run to the closing bar, at the new scale.
    EXPECT_EQ(view->lines()->parentItem(), holder);
    EXPECT_GT(view->lines()->graphics().bounds().right() * holder->scaleX(), 1800);
    // Narrower: 1024 x 768; every control stays inside the clipping area.
    stage.setSize(1024, 768);
    view->drawBck(250);
    EXPECT_NEAR(holder->childrenBoundingRect().height() * holder->scaleY(), 210, 1.0);
    for (QGraphicsItem* control : {static_cast<QGraphicsItem*>(view->zoomInButton()),
                                   static_cast<QGraphicsItem*>(view->zoomOutButton()),
                                   static_cast<QGraphicsItem*>(view->rightArrow())}) {
        // The bounding rectangle is in the control's own coordinates. Mapping it to the parent
        // applies position and scale, so the limits can be given in view pixels; 1024 - 40 = 984
        // is the frame width.
        const QRectF box = control->mapRectToParent(control->boundingRect());
        EXPECT_LE(box.right(), 1024 - 40);
        EXPECT_GE(box.left(), 0);
        EXPECT_TRUE(control->isVisible());
    }
}

// One note played under one scroll manner: track is its x in the holder, target the holder x
// expected afterwards. Where moves is false, target is the resting place 20.
struct SlideCase {
    int scrollType;
    int track;
    bool moves;
    double target;
};

// A note is judged by where it is seen, its track x plus the holder x of 20. Manner 1 reacts
// beyond 650 and manner 2 beyond a third of the width. For track 314 the target is trunc(333.33 -
// 314) = 19, a move of a single pixel.
TEST_F(ScoreViewTest, SlideAndHoldThresholds) {
    const EntryList list(routineXml(40, 60).c_str());
    const std::vector<SlideCase> cases = {
        {1, 631, true, 75 - 631},                     // seen at 651 > 650: the note goes to 75 px
        {1, 630, false, 20},                          // seen at 650: nothing
        {2, 314, true, std::trunc(1000.0 / 3 - 314)}, // seen at 334 > 333.3
        {2, 313, false, 20},
    };
    for (const SlideCase& c : cases) {
        // Engraving again puts the holder back at 20, so one case does not start from the scroll
        // of the case before.
        show(list);
        unscaled();
        AppSettings::scrollType = c.scrollType;
        playNote(c.track);
        // Long enough for the slide to finish, since the holder must then stand exactly on the
        // target.
        platform.advance(900ms);
        EXPECT_EQ(view->holder()->x(), c.target) << c.scrollType << " " << c.track;
        if (c.moves) {
            EXPECT_EQ(view->swish(), int(c.target));
        }
    }
}

TEST_F(ScoreViewTest, SkipMannerDecidesOnThePreviousCursorPlace) {
    const EntryList list(routineXml(40, 60).c_str());
    show(list);
    unscaled();
    AppSettings::scrollType = 3;
    playNote(950); // the cursor was at 0: no jump, though this note is past W - 100
    EXPECT_EQ(view->holder()->x(), 20);
    // Lets the cursor finish its glide to 950. The next note is decided by where the cursor stands
    // at that moment, and halfway along it might still be below the limit of 900.
    platform.advance(250ms);
    playNote(980); // the cursor was at 950: jump at once
    // No time passes before this check, so the holder must be set directly and not animated: the
    // previous place 950 lands 100 px from the left, at holder x -850.
    EXPECT_EQ(view->holder()->x(), 100 - 950);
}

TEST_F(ScoreViewTest, StopDuringAScrollShowsTheStart) {
    const EntryList list(routineXml(40, 60).c_str());
    show(list);
    unscaled();
    AppSettings::scrollType = 1;
    playNote(900);
    platform.advance(300ms);
    // Confirms that the slide towards 75 - 900 = -825 is really under way; otherwise the reset
    // after STOP would prove nothing.
    EXPECT_LT(view->holder()->x(), 20);
    stage.dispatchEvent(AppEvent(AppEvent::STOP));
    EXPECT_EQ(view->holder()->x(), 20);
    EXPECT_EQ(view->progress()->x(), 0);
    // A slide or glide left running would pull the holder or the cursor away again during this
    // second, so both have to be cancelled and not merely reset.
    platform.advance(1000ms);
    EXPECT_EQ(view->holder()->x(), 20);
    EXPECT_EQ(view->progress()->x(), 0);

    playNote(900);
    platform.advance(100ms);
    stage.dispatchEvent(AppEvent(AppEvent::COMPLETE));
    platform.advance(1000ms);
    EXPECT_EQ(view->holder()->x(), 20);
    EXPECT_EQ(view->progress()->x(), 0);
}

TEST_F(ScoreViewTest, ArrowsScrollWithinTheScore) {
    const EntryList list(routineXml(60, 60).c_str());
    show(list);
    unscaled();
    const double width = view->holderWidth();
    ASSERT_GT(width, 1000 + 600);
    // With this holder x the right edge of the score meets the right edge of the clipping area, at
    // 1020 in the view.
    const double end = 20 - (width - 1000);
    // Hold the right arrow (view coordinates inside it).
    const QPointF right = view->rightArrow()->pos() + QPointF(10, 10);
    view->pointerDown(right);
    EXPECT_TRUE(view->arrowHeld());
    platform.advance(100ms);
    ASSERT_TRUE(view->navPosition());
    // Each stride aims 300 px further on, so the first target is -280. The width asserted above
    // leaves room for it, so the limit at the end does not interfere.
    EXPECT_EQ(*view->navPosition(), 20 - 300);
    platform.advance(10000ms);
    EXPECT_EQ(view->holder()->x(), end); // never beyond the end
    // The release is delivered twice, as the stage's event and as the view's pointer call; the
    // held state is checked after both.
    stage.dispatchEvent(Event(Stage::MOUSE_UP));
    view->pointerUp(right);
    EXPECT_FALSE(view->arrowHeld());

    // The mirrored arrow extends to the left of its x, so a point inside it needs a negative
    // offset.
    const QPointF left = view->leftArrow()->pos() + QPointF(-10, 10);
    view->pointerDown(left);
    platform.advance(10000ms);
    EXPECT_LE(view->holder()->x(), 20);
    stage.dispatchEvent(Event(Stage::MOUSE_UP));
    view->pointerUp(left);
    platform.advance(700ms);            // the last stride ends
    EXPECT_EQ(view->holder()->x(), 20); // never beyond the start
}

TEST_F(ScoreViewTest, RightArrowDoesNothingOnANarrowScore) {
    const EntryList list(routineXml(4, 60).c_str());
    show(list);
    // A score narrower than the clipping area has nowhere to scroll to. Holding the arrow must
    // then not even set a target, which is why navPosition() stays empty.
    ASSERT_LT(view->holderWidth(), 1000);
    view->pointerDown(view->rightArrow()->pos() + QPointF(10, 10));
    platform.advance(1000ms);
    EXPECT_EQ(view->holder()->x(), 20);
    EXPECT_FALSE(view->navPosition());
    stage.dispatchEvent(Event(Stage::MOUSE_UP));
}

TEST_F(ScoreViewTest, DraggingIsBoundedAndEndsOnAReleaseOverTheView) {
    const EntryList list(routineXml(60, 60).c_str());
    show(list);
    unscaled();
    const double width = view->holderWidth();
    view->pointerDown(QPointF(500, 100));
    EXPECT_TRUE(view->isDragging());
    // Moves are sent to the scene and not to the view, as a real pointer would send them. The
    // helper takes a scene x, so callers convert from view coordinates first; y is constant
    // because dragging is horizontal.
    auto moveTo = [&](double stageX) {
        QGraphicsSceneMouseEvent move(QEvent::GraphicsSceneMouseMove);
        move.setScenePos(QPointF(stageX, 200));
        QCoreApplication::sendEvent(stage.scene(), &move);
    };
    moveTo(view->mapToScene(QPointF(400, 100)).x());
    // The pointer went from 500 to 400, so the score follows by -100 from its resting place 20.
    // The two huge moves after this run into the limits at the end and the start.
    EXPECT_EQ(view->holder()->x(), 20 - 100);
    moveTo(view->mapToScene(QPointF(-100000, 100)).x());
    EXPECT_EQ(view->holder()->x(), 20 - (width - 1000));
    moveTo(view->mapToScene(QPointF(100000, 100)).x());
    EXPECT_EQ(view->holder()->x(), 20);
    view->pointerUp(QPointF(5000, 5000)); // released off the view: still dragging
    EXPECT_TRUE(view->isDragging());
    view->pointerUp(QPointF(500, 100));
    EXPECT_FALSE(view->isDragging());

    const EntryList narrow(routineXml(4, 60).c_str());
    show(narrow);
    view->pointerDown(QPointF(500, 100));
    EXPECT_FALSE(view->isDragging()); // the score fits: nothing happens
}

TEST_F(ScoreViewTest, EasySwitchRelabelsAndReturns) {
    const EntryList list(routineXml(4, 60).c_str());
    show(list, true);
    EXPECT_TRUE(view->easyTab()->isVisible());
    EXPECT_EQ(view->easyTab()->bck()->opacity(), 1.0);
    const QStringList easyTexts = labelTexts();
    const QList<double> easyYs = labelYs();
    // Notes 1 and 3 have no easy fingering and get "^" at y 16, away from the string 1 labels at y
    // 0.
    EXPECT_EQ(easyTexts, (QStringList{"1", "^", "1", "^"})); // easy fret 2 is finger 1
    EXPECT_EQ(easyYs, (QList<double>{0, 16, 0, 16}));

    view->onEasyClick();
    EXPECT_FALSE(RoutineState::easy);
    EXPECT_EQ(view->easyTab()->bck()->opacity(), 0.8);
    // The file's frets 0, 1, 2, 3 become these four texts, all on string 2 and therefore at y 8.
    EXPECT_EQ(labelTexts(), (QStringList{"0", "L1", "1", "L2"}));
    EXPECT_EQ(labelYs(), (QList<double>{8, 8, 8, 8}));
    // The list holds this one event, which shows that the switch relabels in place without STOP or
    // a new LESSON.
    EXPECT_EQ(sent, QStringList{AppEvent::EASY_SCORE});

    view->onEasyClick();
    EXPECT_EQ(labelTexts(), easyTexts);
    EXPECT_EQ(labelYs(), easyYs);
    EXPECT_EQ(sent.count(AppEvent::EASY_SCORE), 2);
}

TEST_F(ScoreViewTest, EasySwitchRedrawsPositionLabels) {
    // Position marks are drawn while engraving, so the setting has to be on before show().
    AppSettings::softwareFingers = true;
    const EntryList list(routineXml(4, 60).c_str());
    show(list, true);
    // Easy: fret 2 on notes 0 and 2 gives position "1"; -1 gives none.
    EXPECT_EQ(view->items().positions.size(), 2u);
    view->onEasyClick();
    // File fingering: frets 0, 1, 2, 3; fret 0 has no position label.
    ASSERT_EQ(view->items().positions.size(), 3u);
    for (const auto& [index, position] : view->items().positions) {
        const ScoreSymbolItem* label = view->items().labels.at(index);
        // After a two-character label ("L1", "L2") the mark moves clear of its right edge.
        const double dx = label->text().size() > 1 ? position->x() - label->x() : 6;
        EXPECT_GT(dx, label->text().size() > 1 ? 6 : 5) << label->text().toStdString();
        EXPECT_EQ(position->pos(), label->pos() + QPointF(dx, -5));
        EXPECT_EQ(position->scaleX(), 0.7);
    }
}

TEST_F(ScoreViewTest, TheEasySwitchMovesADoubleStopsMarksApartAsTheEngravingDoes) {
    AppSettings::softwareFingers = true;
    // A double stop on strings 2 and 3 in the file's fingering, on strings 1 and 3 in the
    // easy one (where nothing overlaps).
    const EntryList list(
        "<e><clef startX='0' sign='G' line='2' octaveChange='' fifths='0'/>"
        "<note x='100' fret='2' string='3' easyFret='2' easyString='3'><pitch><step>E</step>"
        "<octave>4</octave></pitch><type>half</type><chord index='1' first='true'/></note>"
        "<note x='100' fret='2' string='2' easyFret='7' easyString='1'><chord index='1'/><pitch>"
        "<step>B</step><octave>4</octave></pitch><type>half</type></note></e>");
    auto marks = [this] {
        std::map<int, QPointF> out;
        for (const auto& [index, position] : view->items().positions)
            out[index] = position->pos() - view->items().labels.at(index)->pos();
        return out;
    };
    show(list);
    const std::map<int, QPointF> separated{{1, QPointF(6, 5)}, {2, QPointF(6, -5)}};
    EXPECT_EQ(marks(), separated);
    view->onEasyClick();
    EXPECT_EQ(marks(), (std::map<int, QPointF>{{1, QPointF(6, -5)}, {2, QPointF(6, -5)}}));
    view->onEasyClick();
    EXPECT_EQ(marks(), separated);
}

TEST_F(ScoreViewTest, TheTeachersFingeringPutsTheLabelsOnTheStringsItChooses) {
    // B4 E5 C#5 E5, in both fingerings where the table puts them: E5 on the open E string.
    auto note = [](int x, int fret, int string, const char* step, const char* alter, int octave) {
        const std::string place = "fret='" + std::to_string(fret) + "' string='" +
                                  std::to_string(string) + "' easyFret='" + std::to_string(fret) +
                                  "' easyString='" + std::to_string(string) + "'";
        return "<note x='" + std::to_string(x) + "' " + place + "><pitch><step>" + step +
               "</step>" + alter + "<octave>" + std::to_string(octave) +
               "</octave></pitch><type>quarter</type></note>";
    };
    const EntryList list(("<e><clef startX='0' sign='G' line='2' octaveChange='' fifths='2'/>" +
                          note(100, 2, 2, "B", "", 4) + note(160, 0, 1, "E", "", 5) +
                          note(220, 4, 2, "C", "<alter>1</alter>", 5) +
                          note(280, 0, 1, "E", "", 5) + "</e>")
                             .c_str());
    // The violin's strings, E5 first, to fret 7.
    for (const char* open : {"E5", "A4", "D4", "G3"})
        RoutineState::fretNotes.push_back(
            std::vector<FretNote>(8, FretNote{QLatin1String(open), QLatin1String(open)}));
    show(list);
    EXPECT_EQ(labelTexts(), (QStringList{"1", "0", "2", "0"}));
    EXPECT_EQ(labelYs(), (QList<double>{8, 0, 8, 0}));
    // A teacher keeps the bow on the A string with the fourth finger, and so does the
    // relabelling of the easy switch.
    AppSettings::teacherFingering = true;
    show(list, true);
    EXPECT_EQ(labelTexts(), (QStringList{"1", "4", "2", "4"}));
    EXPECT_EQ(labelYs(), (QList<double>{8, 8, 8, 8}));
    view->onEasyClick();
    EXPECT_EQ(labelTexts(), (QStringList{"1", "4", "2", "4"}));
    EXPECT_EQ(labelYs(), (QList<double>{8, 8, 8, 8}));
}

TEST_F(ScoreViewTest, EasyToggleVisibilityAroundPlayback) {
    const EntryList list(routineXml(4, 60).c_str());
    show(list, true);
    stage.dispatchEvent(AppEvent(AppEvent::PLAY));
    EXPECT_FALSE(view->easyTab()->isVisible());
    stage.dispatchEvent(AppEvent(AppEvent::STOP));
    EXPECT_TRUE(view->easyTab()->isVisible());
    view->onEasyClick(); // to the file's fingering
    stage.dispatchEvent(AppEvent(AppEvent::PLAY));
    stage.dispatchEvent(AppEvent(AppEvent::COMPLETE));
    EXPECT_FALSE(view->easyTab()->isVisible()); // stays hidden until the next load
}

TEST_F(ScoreViewTest, DefaultEasyStateOffSwitchesOnceAfterEngraving) {
    AppSettings::defaultEasyState = false;
    const EntryList list(routineXml(4, 60).c_str());
    show(list, true);
    EXPECT_TRUE(RoutineState::easy);
    // The switch is deferred: the score is engraved with the easy fingering first and changes when
    // the clock next moves. A second toggle would turn easy back on, which the last check would
    // catch.
    platform.advance(1ms);
    EXPECT_FALSE(RoutineState::easy);
    EXPECT_EQ(labelTexts(), (QStringList{"0", "L1", "1", "L2"}));
    EXPECT_EQ(sent, QStringList{AppEvent::EASY_SCORE});
    platform.advance(100ms);
    EXPECT_FALSE(RoutineState::easy); // only once
}

TEST_F(ScoreViewTest, LessonEmptiesTheView) {
    const EntryList list(routineXml(8, 60).c_str());
    show(list);
    ASSERT_GT(view->staff1()->numChildren(), 0);
    stage.dispatchEvent(AppEvent(AppEvent::LESSON));
    EXPECT_EQ(view->staff1()->numChildren(), 0);
    EXPECT_EQ(view->staff2()->numChildren(), 0);
    EXPECT_TRUE(view->lines()->graphics().isEmpty());
    EXPECT_TRUE(view->progress()->graphics().isEmpty());
    EXPECT_EQ(view->holder()->x(), 20);
    EXPECT_TRUE(view->items().labels.empty());
    // The staff lines at the back, then the passage's band, the cursor, the notation staff
    // and the tablature.
    EXPECT_EQ(view->holder()->childAt(0), view->lines());
    EXPECT_EQ(view->holder()->childAt(1), view->passageBand());
    EXPECT_EQ(view->holder()->childAt(2), view->progress());
    EXPECT_EQ(view->holder()->childAt(3), view->staff1());
    EXPECT_EQ(view->holder()->childAt(4), view->staff2());
    EXPECT_TRUE(view->passageBand()->graphics().isEmpty());
}

TEST_F(ScoreViewTest, ClicksOnTheButtonsThroughTheScene) {
    const EntryList list(routineXml(8, 60).c_str());
    show(list);
    auto click = [&](QPointF viewPos) {
        const QPointF scenePos = view->mapToScene(viewPos);
        for (QEvent::Type type :
             {QEvent::GraphicsSceneMousePress, QEvent::GraphicsSceneMouseRelease}) {
            QGraphicsSceneMouseEvent event(type);
            event.setScenePos(scenePos);
            event.setButton(Qt::LeftButton);
            // Qt reports in buttons() what is still held down, so a release carries none, while
            // button() names the one that changed in both events.
            event.setButtons(type == QEvent::GraphicsSceneMousePress ? Qt::LeftButton
                                                                     : Qt::NoButton);
            QCoreApplication::sendEvent(stage.scene(), &event);
        }
    };
    // An offset of 15 is the middle of the 30 px button. The scene must find the button under that
    // point and run one zoom step from the default 0.9.
    click(view->zoomInButton()->pos() + QPointF(15, 15));
    EXPECT_EQ(AppSettings::scoreZoom, 1.0);
    EXPECT_EQ(sent, (QStringList{AppEvent::STOP, AppEvent::LESSON}));
}

} // namespace
} // namespace velmora

namespace velmora {
namespace {

// Columns of a rendered row that are darker than mid grey.
int darkColumns(const QImage& image, int y) {
    int n = 0;
    for (int x = 0; x < image.width(); ++x)
        n += qGray(image.pixel(x, y)) < 128;
    return n;
}

// A score view deleted in the middle of playback, right after each kind of event it reacts to,
// where it stands or taken off the stage first (as a screen that is torn down): nothing it
// left behind may reach it as playback goes on (under the sanitizers a stale call shows).
TEST_F(ScoreViewTest, AViewDeletedRightAfterAnEventLeavesNothingThatReachesIt) {
    const EntryList list(routineXml(40, 60).c_str());
    auto note = [](int x) {
        RoutineNote n;
        n.x = x;
        n.duration = 1;
        return n;
    };
    auto send = [this](const QString& type, EventData data = {}) {
        stage.dispatchEvent(AppEvent(type, std::move(data)));
    };
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"upcoming note", [&] { send(AppEvent::NEXT_NOTE, note(360)); }},
        {"sounding note",
         [&] {
             send(AppEvent::PLAY);
             send(AppEvent::PLAY_NOTE, note(300));
         }},
        {"stop", [&] { send(AppEvent::STOP); }},
        {"resize", [&] { stage.setSize(900, 600); }},
        {"easy switch", [&] { view->onEasyClick(); }},
        {"wait for me",
         [&] {
             send(AppEvent::WAIT_FOR_ME, true);
             send(AppEvent::PLAY_NOTE, note(300));
             send(AppEvent::NEXT_NOTE, note(360));
         }},
    };
    for (const bool offStageFirst : {false, true}) {
        for (const auto& [name, before] : cases) {
            SCOPED_TRACE(std::string(name) + (offStageFirst ? ", off the stage" : ", on it"));
            stage.setSize(1080, 700);
            show(list, true);
            before();
            const void* gone = view;
            if (offStageFirst)
                stage.removeChild(view);
            delete view;
            view = nullptr;
            EXPECT_EQ(stage.bus().listenerCount(gone), 0u);
            platform.advance(5000ms);
            send(AppEvent::PLAY);
            send(AppEvent::PLAY_NOTE, note(420));
            send(AppEvent::NEXT_NOTE, note(480));
            send(AppEvent::STOP);
            send(AppEvent::COMPLETE);
            send(AppEvent::WAIT_FOR_ME, false);
            send(AppEvent::PRACTICE);
            send(AppEvent::LESSON);
            send(AppEvent::ADD_TO_SCORE);
            platform.advance(5000ms);
            view = stage.addChild(new ScoreView());
        }
    }
}

// Off the stage and back (a screen shown again) the view hears each event once.
TEST_F(ScoreViewTest, AViewPutBackOnTheStageListensOnce) {
    const std::size_t listening = stage.bus().listenerCount(view);
    ASSERT_GT(listening, 0u);
    stage.removeChild(view);
    EXPECT_EQ(stage.bus().listenerCount(view), 0u);
    stage.addChild(view);
    EXPECT_EQ(stage.bus().listenerCount(view), listening);
}

TEST(StrokeItem, BarLinesStayOneCrispPixelWhenScaled) {
    for (double scale : {0.45, 1.0, 2.7}) {
        QGraphicsScene scene(0, 0, 100, 100);
        // An empty rectangle without a pen paints nothing and serves just to carry the scale. The
        // scene owns it, and through it the stroke, so both go with the scene.
        auto* parent = new QGraphicsRectItem(0, 0, 0, 0);
        parent->setPen(Qt::NoPen);
        parent->setTransform(QTransform::fromScale(scale, scale));
        scene.addItem(parent);
        score::Stroke bar;
        bar.from = QPointF(10.3, 0);
        bar.to = QPointF(10.3, 30);
        bar.snap = true;
        (new StrokeItem(bar))->setParentItem(parent);
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // With antialiasing on, a line at a fractional x such as 10.3 x 0.45 = 4.635 would spread
        // over two grey columns. The stroke has to snap itself to one.
        painter.setRenderHint(QPainter::Antialiasing);
        // Source and target are the same size, so one scene unit is one image pixel and the
        // columns can be counted directly.
        scene.render(&painter, QRectF(0, 0, 100, 100), QRectF(0, 0, 100, 100));
        painter.end();
        // The row 10 x scale lies inside the bar, which is 30 x scale long: row 4 of 13.5, 10 of
        // 30 and 27 of 81. The dark column is expected at 5, 10 and 28.
        EXPECT_EQ(darkColumns(image, int(10 * scale)), 1) << scale;
        // A pixel-wide line in full colour, not two half-tone columns.
        const int x = int(std::round(10.3 * scale));
        EXPECT_EQ(QColor(image.pixel(x, int(10 * scale))).rgb() & 0xFFFFFF, 0u) << scale;
    }
}

} // namespace
} // namespace velmora
