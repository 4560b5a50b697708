// The settings panel end to end: each option's field and group opacities, the reloads, and
// what each setting changes on the main screen and in the sound.
#include "view/panels/SettingsPanel.h"

#include "ToolsFixture.h"
#include "assets/buttons/Close.h"
#include "assets/fretBoard/Note.h"
#include "assets/fretBoard/NoteBck.h"
#include "assets/panels/Settings.h"
#include "assets/panels/SettingsOption.h"
#include "assets/score/EasyTab.h"
#include "model/ScreenTunables.h"
#include "view/controls/ControlBar.h"
#include "view/controls/ControlBarButton.h"
#include "view/fingerboard/BoardString.h"
#include "view/fingerboard/FingerboardView.h"
#include "view/fingerboard/StringLine.h"
#include "view/menus/PopupMenu.h"
#include "view/menus/PopupMenuRow.h"
#include "view/panels/SettingsTunables.h"
#include "view/score/ScoreView.h"
#include "view/screen/MainScreen.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPointer>

namespace velmora::testing {
namespace {

class SettingsPanelTest : public ToolsFixture {
protected:
    void SetUp() override { addMainScreen(); }

    SettingsPanel& open() {
        panel = new SettingsPanel;
        stage->addChild(panel.data());
        AppSettings::settingsButton = true;
        return *panel;
    }
    SettingsOption* option(const char* name) const {
        return panel->art()->option(QString::fromLatin1(name));
    }
    void choose(const char* name) {
        clearSent();
        click(option(name));
    }
    // The opacities of a group's options, in order.
    std::vector<double> opacities(int group) const {
        std::vector<double> out;
        for (const QString& name : SettingsPanel::groups()[group].options)
            out.push_back(panel->art()->option(name)->opacity());
        return out;
    }
    // The colour the score's cursor is painted in.
    QColor cursorColour() const {
        DisplayObject* cursor = screen->scoreView()->progress();
        const QRectF r = cursor->graphics().bounds();
        QImage image(int(r.right()) + 2, int(r.bottom()) + 2, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        cursor->graphics().paint(&painter);
        painter.end();
        const QColor c = image.pixelColor(int(r.center().x()), int(r.center().y()));
        return QColor(c.red(), c.green(), c.blue());
    }
    // Painted at 0.7 opacity: each channel within a step of rounding.
    static void expectNear(QColor seen, QColor expected) {
        EXPECT_NEAR(seen.red(), expected.red(), 2) << seen.name().toStdString();
        EXPECT_NEAR(seen.green(), expected.green(), 2) << seen.name().toStdString();
        EXPECT_NEAR(seen.blue(), expected.blue(), 2) << seen.name().toStdString();
    }
    int metronomeTrack() const { return 2 * RoutineState::stringsNo; }

    QPointer<SettingsPanel> panel;
};

TEST_F(SettingsPanelTest, EachOptionWritesItsFieldsAndShowsItsGroup) {
    struct Case {
        const char* option;
        int group;
        int index; // within the group
        std::function<bool()> written;
    };
    const std::vector<Case> cases = {
        {"tickBtn", 0, 1,
         [] {
             return AppSettings::metronomeBank == "default" && AppSettings::metronomeVoice == 12;
         }},
        {"synthBtn", 0, 2,
         [] { return AppSettings::metronomeBank == "bell" && AppSettings::metronomeVoice == 11; }},
        {"drumBtn", 0, 0,
         [] {
             return AppSettings::metronomeBank == "percussion" && AppSettings::metronomeVoice == 29;
         }},
        {"smartTabOff", 1, 1, [] { return !AppSettings::easyOn; }},
        {"smartTabOn", 1, 0, [] { return AppSettings::easyOn; }},
        {"stringsInPairsOn", 2, 0, [] { return AppSettings::stringsInPairs; }},
        {"stringsInPairsOff", 2, 1, [] { return !AppSettings::stringsInPairs; }},
        {"redOption", 3, 1, [] { return AppSettings::progressColor == "0xEF0037"; }},
        {"greenOption", 3, 2, [] { return AppSettings::progressColor == "0x00BC33"; }},
        {"greyOption", 3, 3, [] { return AppSettings::progressColor == "0x999999"; }},
        {"hideOption", 3, 4, [] { return AppSettings::progressColor == "0xFFFFFF"; }},
        {"blueOption", 3, 0, [] { return AppSettings::progressColor == "0x00AEEF"; }},
        {"upcomingOff", 4, 1, [] { return AppSettings::noteStatus == "off"; }},
        {"upcomingTemporary", 4, 2, [] { return AppSettings::noteStatus == "temporary"; }},
        {"upcomingOn", 4, 0, [] { return AppSettings::noteStatus == "on"; }},
        {"skip", 5, 0, [] { return AppSettings::scrollType == 3; }},
        {"hold", 5, 2, [] { return AppSettings::scrollType == 2; }},
        {"slide", 5, 1, [] { return AppSettings::scrollType == 1; }},
        {"fingeringTeacher", 6, 1, [] { return AppSettings::teacherFingering; }},
        {"fingeringTable", 6, 0, [] { return !AppSettings::teacherFingering; }},
    };
    open();
    // The initial choices.
    EXPECT_EQ(opacities(0), (std::vector<double>{1, 0.5, 0.5}));
    EXPECT_EQ(opacities(1), (std::vector<double>{1, 0.5}));
    EXPECT_EQ(opacities(2), (std::vector<double>{0.5, 1}));
    EXPECT_EQ(opacities(3), (std::vector<double>{1, 0.5, 0.5, 0.5, 0.5}));
    EXPECT_EQ(opacities(4), (std::vector<double>{1, 0.5, 0.5}));
    EXPECT_EQ(opacities(5), (std::vector<double>{0.5, 1, 0.5}));
    EXPECT_EQ(opacities(6), (std::vector<double>{1, 0.5}));
    for (const Case& c : cases) {
        choose(c.option);
        EXPECT_TRUE(c.written()) << c.option;
        std::vector<double> expected(SettingsPanel::groups()[c.group].options.size(), 0.5);
        expected[std::size_t(c.index)] = 1;
        EXPECT_EQ(opacities(c.group), expected) << c.option;
        const bool reloads = SettingsPanel::groups()[c.group].reloads;
        EXPECT_EQ(count(AppEvent::LESSON), reloads ? 1 : 0) << c.option;
        if (reloads) {
            // LESSON without data: the routine is read again and not played.
            EXPECT_TRUE(waitForRoutine()) << c.option;
            EXPECT_EQ(count(AppEvent::PLAY), 0);
        }
    }
    // The groups that reload: smart tab, strings in pairs, upcoming notes, fingering.
    std::vector<bool> reloads;
    for (const SettingsPanel::Group& g : SettingsPanel::groups())
        reloads.push_back(g.reloads);
    EXPECT_EQ(reloads, (std::vector<bool>{false, true, true, false, true, false, true}));
}

TEST_F(SettingsPanelTest, TheActiveOptionAgainReloadsWhereMarkedOnly) {
    open();
    choose("stringsInPairsOff");
    EXPECT_EQ(count(AppEvent::LESSON), 1);
    choose("slide");
    EXPECT_EQ(count(AppEvent::LESSON), 0);
    EXPECT_EQ(opacities(5), (std::vector<double>{0.5, 1, 0.5}));
}

TEST_F(SettingsPanelTest, ReopeningShowsTheChoicesMade) {
    open();
    choose("synthBtn");
    choose("smartTabOff");
    choose("stringsInPairsOn");
    choose("greyOption");
    choose("upcomingTemporary");
    choose("hold");
    click(panel->art()->closeBtn());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(panel);
    EXPECT_FALSE(AppSettings::settingsButton);
    open();
    EXPECT_EQ(opacities(0), (std::vector<double>{0.5, 0.5, 1}));
    EXPECT_EQ(opacities(1), (std::vector<double>{0.5, 1}));
    EXPECT_EQ(opacities(2), (std::vector<double>{1, 0.5}));
    EXPECT_EQ(opacities(3), (std::vector<double>{0.5, 0.5, 0.5, 1, 0.5}));
    EXPECT_EQ(opacities(4), (std::vector<double>{0.5, 0.5, 1}));
    EXPECT_EQ(opacities(5), (std::vector<double>{0.5, 0.5, 1}));
}

TEST_F(SettingsPanelTest, EveryLabelFitsItsBoxAndEveryBoxThePanel) {
    open();
    const Settings* art = panel->art();
    const QRectF plate = art->boundingRect();
    QList<QRectF> boxes; // of the options, in the panel
    for (const SettingsPanel::Group& group : SettingsPanel::groups()) {
        for (const QString& name : group.options) {
            SCOPED_TRACE(name.toStdString());
            const SettingsOption* o = art->option(name);
            ASSERT_TRUE(o);
            const QRectF box = o->captionBox();
            const QFontMetricsF metrics(o->captionFont());
            EXPECT_LE(metrics.horizontalAdvance(o->caption()), box.width())
                << o->caption().toStdString();
            EXPECT_LE(metrics.height(), box.height());
            EXPECT_TRUE(o->boundingRect().contains(box));
            const QRectF placed = o->mapRectToParent(o->boundingRect());
            EXPECT_TRUE(plate.contains(placed));
            // Within its column, apart from every other option.
            EXPECT_TRUE(placed.right() < Settings::kSeparatorX ||
                        placed.left() > Settings::kSeparatorX);
            for (const QRectF& other : boxes)
                EXPECT_FALSE(placed.intersects(other));
            boxes.append(placed);
        }
    }
    EXPECT_EQ(boxes.size(), 20);
    // The options with short captions keep their plates.
    EXPECT_EQ(art->option(QStringLiteral("tickBtn"))->boundingRect(),
              QRectF(0, 0, SettingsOption::kWidth, SettingsOption::kHeight));
    EXPECT_EQ(art->option(QStringLiteral("hideOption"))->boundingRect(),
              QRectF(0, 0, SettingsOption::kHeight, SettingsOption::kHeight));
    // The groups' captions.
    ASSERT_EQ(art->captions().size(), SettingsPanel::groups().size());
    const QFontMetricsF captions(Settings::captionFont());
    for (const auto& [text, at] : art->captions()) {
        const QRectF box = Settings::captionBox(at);
        EXPECT_LE(captions.horizontalAdvance(text), box.width()) << text.toStdString();
        EXPECT_LE(captions.height(), box.height()) << text.toStdString();
        EXPECT_TRUE(plate.contains(box)) << text.toStdString();
    }
    // The whole panel shows in the smallest window.
    EXPECT_LE(settings_config::kPanelTop + Settings::kHeight,
              screen_tunables::kMinimumWindowHeight);
    EXPECT_LE(Settings::kWidth, screen_tunables::kMinimumWindowWidth);
}

TEST_F(SettingsPanelTest, OpensFromTheAdvancedMenuOnceAtATime) {
    ControlBar* bar = screen->controlBar();
    for (int i = 0; i < 2; ++i) {
        click(bar->advancedButton());
        ASSERT_TRUE(bar->advancedMenu());
        click(bar->advancedMenu()->rows()[2]); // "Settings"
    }
    int panels = 0;
    for (QGraphicsItem* item : stage->root()->children())
        panels += dynamic_cast<SettingsPanel*>(item) != nullptr;
    EXPECT_EQ(panels, 1);
    EXPECT_TRUE(AppSettings::settingsButton);
    panel = stage->root()->childByName<SettingsPanel>(QStringLiteral("settingsPanel"));
    ASSERT_TRUE(panel);
    EXPECT_DOUBLE_EQ(panel->y(), 76);
    EXPECT_DOUBLE_EQ(panel->x(), std::round((1280 - Settings::kWidth) / 2));
}

TEST_F(SettingsPanelTest, TheCursorColourIsReadAtEveryNoteAndWhiteHidesAMovingCursor) {
    open();
    choose("redOption");
    click(screen->controlBar()->playStopButton());
    advance(1500ms);
    expectNear(cursorColour(), QColor(0xEF0037));
    EXPECT_DOUBLE_EQ(screen->scoreView()->progress()->opacity(), 0.7);
    // During playback: from the next note on.
    choose("hideOption");
    const double before = screen->scoreView()->progress()->x();
    advance(3s);
    EXPECT_DOUBLE_EQ(screen->scoreView()->progress()->opacity(), 0);
    EXPECT_GT(screen->scoreView()->progress()->x(), before) << "the hidden cursor moves on";
    choose("greenOption");
    advance(1500ms);
    expectNear(cursorColour(), QColor(0x00BC33));
    EXPECT_DOUBLE_EQ(screen->scoreView()->progress()->opacity(), 0.7);
}

TEST_F(SettingsPanelTest, AMetronomeSoundChangeIsHeardFromTheNextStart) {
    open();
    ControlBar* bar = screen->controlBar();
    click(bar->playStopButton());
    const auto track = std::size_t(metronomeTrack());
    ASSERT_GT(engine().trackCount(), track);
    const synth::Voice drum = synth::Voice::preset(synth::Bank::Percussion, 29);
    EXPECT_EQ(engine().tracks()[track].voice, drum);
    choose("tickBtn");
    advance(1s);
    EXPECT_EQ(engine().tracks()[track].voice, drum);
    click(bar->playStopButton()); // stop
    click(bar->playStopButton()); // play again
    ASSERT_GT(engine().trackCount(), track);
    EXPECT_EQ(engine().tracks()[track].voice, synth::Voice::preset(synth::Bank::Default, 12));
}

TEST_F(SettingsPanelTest, SmartTabOffKeepsEveryRoutineOffTheEasyFingering) {
    ASSERT_TRUE(loadRoutine(kEasyLesson, 0));
    ASSERT_TRUE(RoutineState::easy);
    EXPECT_TRUE(screen->scoreView()->easyTab()->isVisible());
    open();
    choose("smartTabOff");
    ASSERT_TRUE(waitForRoutine());
    EXPECT_FALSE(RoutineState::easy);
    EXPECT_FALSE(screen->scoreView()->easyTab()->isVisible());
    choose("smartTabOn");
    ASSERT_TRUE(waitForRoutine());
    EXPECT_TRUE(RoutineState::easy);
}

TEST_F(SettingsPanelTest, StringsInPairsDrawsEveryStringAsAPair) {
    FingerboardView* board = screen->fingerboard();
    auto pairs = [board] {
        std::vector<bool> out;
        for (int s = 1; s <= RoutineState::stringsNo; ++s)
            out.push_back(board->stringShape(s) && board->stringShape(s)->line()->paired());
        return out;
    };
    const std::vector<bool> none(std::size_t(RoutineState::stringsNo), false);
    ASSERT_EQ(pairs(), none);
    open();
    choose("stringsInPairsOn");
    ASSERT_TRUE(waitForRoutine());
    EXPECT_EQ(pairs(), std::vector<bool>(std::size_t(RoutineState::stringsNo), true));
    choose("stringsInPairsOff");
    ASSERT_TRUE(waitForRoutine());
    EXPECT_EQ(pairs(), none);
}

TEST_F(SettingsPanelTest, UpcomingNotesGovernTheFingerboardMarkers) {
    ASSERT_TRUE(loadRoutine(2, 0)); // a scale: fingered notes
    FingerboardView* board = screen->fingerboard();
    // The fretted notes of the routine as the board shows them.
    auto fretted = [&] {
        std::vector<Note*> out;
        for (const RoutineNote& n : player->notes())
            if (!n.isRest() && n.fret > 0)
                if (Note* m = board->marker(n.string, n.fret))
                    out.push_back(m);
        return out;
    };
    ASSERT_FALSE(fretted().empty());
    for (Note* m : fretted())
        EXPECT_DOUBLE_EQ(m->opacity(), 1);
    open();
    choose("upcomingTemporary");
    ASSERT_TRUE(waitForRoutine());
    for (Note* m : fretted())
        EXPECT_DOUBLE_EQ(m->opacity(), 0) << "temporary: hidden until they come";

    // The note coming next is marked with "on", not with "off".
    auto nextTint = [&](const char* status) {
        choose(status);
        EXPECT_TRUE(waitForRoutine());
        RoutineNote next;
        for (const RoutineNote& n : player->notes())
            if (!n.isRest() && n.fret > 0) {
                next = n;
                break;
            }
        send(AppEvent::NEXT_NOTE, EventData(next));
        return board->marker(next.string, next.fret)->bck()->tint();
    };
    EXPECT_NE(nextTint("upcomingOn"), nextTint("upcomingOff"));
}

TEST_F(SettingsPanelTest, ScrollingFollowsTheCursorByTheChosenManner) {
    ScoreView* view = screen->scoreView();
    DisplayObject* holder = view->holder();
    const double w = stage->stageWidth() - 80;
    open();
    // The cursor's place in the visible window after each of a row of notes across the score.
    auto follow = [&](const char* manner) {
        choose(manner);
        send(AppEvent::STOP);
        std::vector<double> places;
        std::vector<bool> tweened;
        for (int x = 0; x <= 3000; x += 100) {
            RoutineNote n;
            n.step = QStringLiteral("A");
            n.octave = 4;
            n.x = x;
            const double hx = holder->x();
            send(AppEvent::PLAY_NOTE, EventData(n));
            tweened.push_back(holder->x() == hx && Platform::tweens().isTweening(holder));
            advance(1s);
            places.push_back(holder->x() + x * holder->scaleX());
        }
        return std::make_pair(places, tweened);
    };
    const double step = 100 * holder->scaleX();

    const auto [slide, slideTweened] = follow("slide");
    EXPECT_LE(*std::max_element(slide.begin(), slide.end()), 0.65 * w + step);
    // Slid back to its target after passing 65 %.
    EXPECT_TRUE(std::any_of(slide.begin() + 1, slide.end(),
                            [](double p) { return std::abs(p - 75) < 0.5; }));
    EXPECT_TRUE(std::find(slideTweened.begin(), slideTweened.end(), true) != slideTweened.end());

    const auto [hold, holdTweened] = follow("hold");
    EXPECT_LE(*std::max_element(hold.begin(), hold.end()), w / 3 + step);
    EXPECT_NEAR(hold.back(), w / 3, 1); // kept at one third

    const auto [skip, skipTweened] = follow("skip");
    EXPECT_GT(*std::max_element(skip.begin(), skip.end()), 0.65 * w) << "runs on to the end";
    EXPECT_LE(*std::max_element(skip.begin(), skip.end()), w - 100 + step);
    // A page jump happens at once, not as a slide.
    EXPECT_TRUE(std::find(skipTweened.begin(), skipTweened.end(), true) == skipTweened.end());
    EXPECT_NE(skip, hold);
}

} // namespace
} // namespace velmora::testing
