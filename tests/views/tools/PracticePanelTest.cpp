// The Practice panel on the real player, score view and synthesizer, offscreen on the virtual
// clock, hearing takes synthesised with known faults through the fake microphone: the count-in,
// the recording, the colours and texts on the score, the summary, "Again", the takes kept and
// listed, the Tune view's needle; and the take store's limits.
#include "view/panels/PracticePanel.h"

#include "SyntheticTake.h"
#include "ToolsFixture.h"
#include "platform/testing/FakeMicrophone.h"
#include "practice/TakeStore.h"
#include "practice/WaitMode.h"
#include "routine/NoteSchedule.h"
#include "ui/Label.h"
#include "view/panels/PracticeButton.h"
#include "view/panels/TuneView.h"
#include "view/score/AssessmentLayer.h"
#include "view/screen/MainScreen.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QPointer>
#include <QTextDocument>

#include <cmath>

namespace velmora::testing {
namespace {

constexpr double kBpm = 144;

class PracticePanelTest : public ToolsFixture {
protected:
    PracticePanelTest() : ToolsFixture(true) {
        addMainScreen();
        RoutineState::bpm = kBpm; // the first routine: G3 D4 A4 E5 A4 D4 G3, four of each
        send(AppEvent::SPEED);
    }
    ~PracticePanelTest() override {
        if (panel)
            panel->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    PracticePanel& open() {
        panel = new PracticePanel({&synth, player.get(), screen->scoreView()});
        stage->addChild(panel.data());
        AppSettings::practiceButton = true;
        return *panel;
    }

    // The routine played from the end of a one-bar count-in: note `sharp` 30 cents sharp,
    // `left` left out, `late` 80 ms late.
    std::vector<float> take(int sharp, int left, int late) {
        const double bar = 4 * 60.0 / kBpm;
        std::vector<PlayedNote> played;
        const auto schedule =
            NoteSchedule::of(*player->sequence(), player->stringTracks(), player->notes());
        for (std::size_t i = 0; i < schedule.size(); ++i) {
            const ScheduledNote& n = schedule[i];
            if (n.note == left)
                continue;
            PlayedNote p;
            p.start =
                bar + NoteSchedule::secondsOf(n.startTick, kBpm) + (n.note == late ? 0.08 : 0);
            p.length =
                NoteSchedule::secondsOf(n.lengthTicks, kBpm) - (n.note == late ? 0.14 : 0.06);
            p.hz = keyHz(n.key, n.note == sharp ? 30 : 0);
            played.push_back(p);
        }
        return synthesiseTake(played, TakeSound{});
    }

    // Advances until the panel has assessed a take (or 30 s of virtual time have passed).
    bool recordAndWait() {
        panel->record();
        for (int i = 0; i < 600 && panel->state() != PracticePanel::State::Assessed; ++i)
            advance(50ms);
        return panel->state() == PracticePanel::State::Assessed;
    }

    const AssessmentLayer::Mark* markOf(int note) const {
        for (const AssessmentLayer::Mark& m : panel->layer()->marks()) {
            if (m.note == note)
                return &m;
        }
        return nullptr;
    }

    QPointer<PracticePanel> panel;
};

TEST_F(PracticePanelTest, CountsInRecordsAndColoursTheScore) {
    platform.microphone.setRecording(take(5, 9, 12), false);
    open();
    EXPECT_EQ(panel->view(), PracticePanel::View::ListenBack);
    panel->recordButton()->click();
    EXPECT_EQ(panel->state(), PracticePanel::State::CountingIn);
    EXPECT_EQ(panel->statusLabel()->text(), "1");
    EXPECT_EQ(count(AppEvent::PLAY), 0);
    advance(std::chrono::milliseconds(std::lround(60000 / kBpm)));
    EXPECT_EQ(panel->statusLabel()->text(), "2");
    advance(std::chrono::milliseconds(std::lround(3 * 60000 / kBpm) + 20));
    EXPECT_EQ(panel->state(), PracticePanel::State::Recording);
    EXPECT_EQ(count(AppEvent::PLAY), 1);
    EXPECT_EQ(player->soundMode(), 1); // the clicks alone
    for (int i = 0; i < 600 && panel->state() != PracticePanel::State::Assessed; ++i)
        advance(50ms);
    ASSERT_EQ(panel->state(), PracticePanel::State::Assessed);
    EXPECT_EQ(player->soundMode(), 2);       // as it was
    EXPECT_EQ(count(AppEvent::COMPLETE), 0); // stopped at the end: the bar does not move on

    const listening::Assessment& a = *panel->assessment();
    ASSERT_EQ(a.notes.size(), 29u);
    EXPECT_NEAR(*a.notes[5].cents, 30, 4);
    EXPECT_FALSE(a.notes[9].played);
    EXPECT_NEAR(*a.notes[12].timingMs, 80, 25);
    EXPECT_EQ(a.summary.played, 28);
    EXPECT_EQ(panel->summaryLabel()->text().left(20), "28 of 29 played, 27 ");

    ASSERT_TRUE(panel->layer());
    EXPECT_TRUE(panel->layer()->stage());
    EXPECT_EQ(panel->layer()->marks().size(), 29);
    EXPECT_EQ(markOf(0)->grade, NoteGrade::Good);
    EXPECT_EQ(markOf(5)->grade, NoteGrade::Off);
    EXPECT_EQ(markOf(5)->above->text(), "+30");
    EXPECT_EQ(markOf(9)->grade, NoteGrade::Off);
    EXPECT_EQ(markOf(9)->below->text(), "missed");
    EXPECT_EQ(markOf(12)->grade, NoteGrade::Close);
    EXPECT_EQ(markOf(12)->below->text(), "late");
    EXPECT_EQ(markOf(0)->below, nullptr);
    EXPECT_TRUE(panel->legend()->isVisible());
    EXPECT_TRUE(panel->hearButton()->isEnabled());
    EXPECT_TRUE(panel->againButton()->isEnabled());

    // Kept and listed.
    const QList<TakeStore::Kept> kept = TakeStore(Platform::files()).takesOf("v0101");
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept[0].summary.played, 28);
    EXPECT_TRUE(panel->takesText().contains("28 of 29 played"));

    // The layer goes at the next PLAY: "Again" records anew.
    QPointer<AssessmentLayer> layer = panel->layer();
    platform.microphone.setRecording(take(-1, -1, -1), false);
    panel->againButton()->click();
    advance(std::chrono::milliseconds(std::lround(4 * 60000 / kBpm) + 20));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!layer || !layer->stage());
    for (int i = 0; i < 600 && panel->state() != PracticePanel::State::Assessed; ++i)
        advance(50ms);
    ASSERT_EQ(panel->state(), PracticePanel::State::Assessed);
    EXPECT_EQ(panel->assessment()->summary.played, 29);
    EXPECT_EQ(TakeStore(Platform::files()).takesOf("v0101").size(), 2);
    EXPECT_TRUE(panel->takesText().contains("29 of 29 played"));
    EXPECT_TRUE(panel->takesText().contains("28 of 29 played"));

    // The layer goes at the next LESSON too.
    layer = panel->layer();
    send(AppEvent::LESSON);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!layer || !layer->stage());
}

TEST_F(PracticePanelTest, HearMyTakePlaysItWithTheCursorFollowing) {
    platform.microphone.setRecording(take(-1, 9, -1), false);
    open();
    EXPECT_FALSE(panel->hearButton()->isEnabled());
    ASSERT_TRUE(recordAndWait());
    // the take's WAV as the platform's sound: 16-bit mono at 44.1 kHz after a 44-byte header
    platform.audio.setDecoder([](const QByteArray& bytes) -> std::optional<std::int64_t> {
        if (!bytes.startsWith("RIFF") || bytes.size() < 44)
            return std::nullopt;
        return (bytes.size() - 44) / 2 / 44;
    });
    clearSent();
    QList<int> cursor; // the notes the cursor is sent to
    stage->listen<AppEvent>(this, AppEvent::PLAY_NOTE,
                            [&cursor](const AppEvent& e) { cursor.append(e.data().note()->x); });
    panel->hearButton()->click();
    advance(100ms);
    EXPECT_EQ(platform.audio.playingSounds(), 1);
    EXPECT_TRUE(cursor.isEmpty()); // the first note sounds 0.42 s into the take
    advance(500ms);
    EXPECT_EQ(cursor.size(), 1);
    for (int i = 0; i < 400 && platform.audio.playingSounds() > 0; ++i)
        advance(50ms);
    stage->removeEventListeners(this);
    EXPECT_EQ(platform.audio.playingSounds(), 0);
    // every note in turn: at its onset, or at its due time for the one left out
    ASSERT_EQ(cursor.size(), 29);
    for (int k = 0; k < 29; ++k)
        EXPECT_EQ(cursor[k], player->notes()[k].x) << k;
    EXPECT_EQ(count(AppEvent::PLAY), 0); // the score's colours stay
    EXPECT_TRUE(panel->layer() && panel->layer()->stage());
}

// Record while "Wait for me" is on: the mode goes off, and the routine plays in time to its end.
TEST_F(PracticePanelTest, RecordTurnsWaitForMeOff) {
    platform.microphone.setRecording(take(-1, -1, -1), false);
    open();
    QList<bool> waitForMe;
    stage->listen<AppEvent>(&waitForMe, AppEvent::WAIT_FOR_ME, [&waitForMe](const AppEvent& e) {
        waitForMe.append(e.data().toBool());
    });
    send(AppEvent::WAIT_FOR_ME, true);
    const bool assessed = recordAndWait();
    stage->removeEventListeners(&waitForMe);
    ASSERT_TRUE(assessed);
    EXPECT_EQ(panel->assessment()->summary.played, panel->assessment()->summary.notes);
    EXPECT_EQ(waitForMe, (QList<bool>{true, false}));
}

// The takes list stays above the "Wait for me" row and left of the latency and reference rows
// whatever the number of takes, and its pages reach every take listed (the newest five).
TEST_F(PracticePanelTest, TheTakesListKeepsClearOfTheWaitRowAndPagesThroughTheTakes) {
    WaitMode wait(*player, &platform.microphone);
    wait.attach(*stage);
    listening::Assessment assessment;
    assessment.summary = {29, 28, 27, 26, 12.0, 35.0};
    const std::vector<float> samples(4410, 0.0f);
    const QDateTime first(QDate(2026, 12, 31), QTime(9, 0));
    int kept = 0;
    for (const int takes : {0, 1, 2, 3, 4, 5, 8}) {
        SCOPED_TRACE(takes);
        TakeStore store(Platform::files());
        for (; kept < takes; ++kept) {
            assessment.summary.played = 20 + kept;
            ASSERT_TRUE(
                store.keep("v0101", samples, 44100, assessment, first.addSecs(60 * kept)).ok());
        }
        panel = new PracticePanel({&synth, player.get(), screen->scoreView(), &wait});
        stage->addChild(panel.data());
        const QRectF switchRow = panel->waitSwitch()->sceneBoundingRect();
        const double rightColumn = std::min(panel->latencyLabel()->sceneBoundingRect().left(),
                                            panel->referenceLabel()->sceneBoundingRect().left());
        QStringList seen;
        for (int page = 0; page < 10; ++page) {
            // A label's text, within the field's margins.
            auto textRect = [](const Label* l) {
                const double m = l->document()->documentMargin();
                return l->mapRectToScene(l->boundingRect().adjusted(m, m, -m, -m));
            };
            std::vector<QRectF> shown;
            for (const Label* row : panel->takeRows())
                if (!row->text().isEmpty())
                    shown.push_back(textRect(row));
            for (const PracticeButton* b : {panel->newerTakesButton(), panel->olderTakesButton()})
                if (b->isVisible())
                    shown.push_back(b->sceneBoundingRect());
            shown.push_back(textRect(panel->takesLabel()));
            shown.push_back(panel->legend()->sceneBoundingRect());
            for (std::size_t i = 0; i < shown.size(); ++i) {
                EXPECT_LE(shown[i].bottom(), switchRow.top()) << i;
                EXPECT_LT(shown[i].right(), rightColumn) << i;
                for (std::size_t j = i + 1; j < shown.size(); ++j)
                    EXPECT_FALSE(shown[i].intersects(shown[j])) << i << " " << j;
            }
            for (const Label* row : panel->takeRows())
                if (!row->text().isEmpty() && !seen.contains(row->text()))
                    seen.append(row->text());
            if (!panel->olderTakesButton()->isVisible() || !panel->olderTakesButton()->isEnabled())
                break;
            panel->olderTakesButton()->click();
        }
        const int listed = std::min(takes, 5);
        ASSERT_EQ(seen.size(), listed);
        for (int i = 0; i < listed; ++i)
            EXPECT_TRUE(seen[i].contains(QStringLiteral("%1 of 29 played").arg(20 + takes - 1 - i)))
                << seen[i].toStdString();
        EXPECT_EQ(panel->takesLabel()->text().startsWith("No earlier"), takes == 0);
        panel->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(PracticePanelTest, StopDuringTheTakeAbandonsIt) {
    platform.microphone.setRecording(take(-1, -1, -1), false);
    open();
    panel->record();
    advance(3000ms);
    EXPECT_EQ(panel->state(), PracticePanel::State::Recording);
    send(AppEvent::STOP);
    EXPECT_EQ(panel->state(), PracticePanel::State::Idle);
    EXPECT_EQ(player->soundMode(), 2);
    EXPECT_TRUE(TakeStore(Platform::files()).takesOf("v0101").isEmpty());
    EXPECT_TRUE(panel->recordButton()->isEnabled());
}

TEST_F(PracticePanelTest, MeasureTimesTheClicksOnTheirWayBack) {
    // The microphone hears each of the four clicks 80 ms after it is played.
    const double quarter = 60.0 / kBpm;
    TakeSound sound;
    sound.seconds = 3;
    sound.clickLevel = 0.5;
    for (int c = 0; c < 4; ++c)
        sound.clicks.push_back(c * quarter + 0.080);
    platform.microphone.setRecording(synthesiseTake({}, sound), false);
    open();
    panel->measureButton()->click();
    advance(2500ms);
    EXPECT_NEAR(panel->latencyMs(), 80, 4);
    EXPECT_EQ(panel->statusLabel()->text(),
              QStringLiteral("Latency measured: %1 ms.").arg(panel->latencyMs()));
    EXPECT_EQ(TakeStore(Platform::files()).settings().latencyMs, panel->latencyMs());
    // Nothing comes back: the latency stays and the learner is told.
    sound.clicks.clear();
    platform.microphone.setRecording(synthesiseTake({}, sound), false);
    const int before = panel->latencyMs();
    panel->measureButton()->click();
    advance(2500ms);
    EXPECT_EQ(panel->latencyMs(), before);
    EXPECT_TRUE(panel->statusLabel()->text().startsWith("No clicks came back"));
}

TEST_F(PracticePanelTest, TheTuneViewsNeedleFollowsThePitch) {
    TakeSound sound;
    sound.seconds = 1;
    platform.microphone.setRecording(synthesiseTake({PlayedNote{0, 1, keyHz(69, 12)}}, sound),
                                     true);
    open();
    panel->tuneTab()->click();
    EXPECT_EQ(panel->view(), PracticePanel::View::Tune);
    EXPECT_TRUE(panel->tuneView()->isVisible());
    advance(300ms);
    EXPECT_NEAR(panel->tuneView()->needleCents(), 12, 1.5);
    EXPECT_EQ(panel->tuneView()->noteLabel()->text(), "A4");
    EXPECT_EQ(panel->tuneView()->centsLabel()->text(), "+12");
    // at A4 = 442 the same tone is 4 cents sharp; the setting is kept
    panel->setReferenceHz(442);
    advance(100ms);
    EXPECT_NEAR(panel->tuneView()->needleCents(), 12 - 1200 * std::log2(442.0 / 440), 1.5);
    EXPECT_EQ(TakeStore(Platform::files()).settings().referenceHz, 442);
    panel->setLatencyMs(120);
    EXPECT_EQ(TakeStore(Platform::files()).settings().latencyMs, 120);
    EXPECT_EQ(panel->latencyLabel()->text(), "Latency: 120 ms");
}

TEST(TakeStore, KeepsTenPerRoutineUnderTheCapAndNeverTouchesTheLessons) {
    ScopedPlatform platform;
    Files& files = Platform::files();
    ASSERT_TRUE(files.writeText("data/custom.xml", "<custom/>"));
    TakeStore store(files, 60000); // a cap of six or so one-second takes at 8 kHz
    listening::Assessment a;
    a.summary.notes = 3;
    const std::vector<float> second(8000, 0.1f);
    const QDateTime start(QDate(2027, 1, 1), QTime(12, 0));
    for (int i = 0; i < 12; ++i) {
        a.summary.played = i % 4;
        ASSERT_TRUE(store.keep("r/1", second, 8000, a, start.addSecs(i)));
    }
    QList<TakeStore::Kept> kept = store.takesOf("r/1");
    ASSERT_EQ(kept.size(), 3); // 16 kB each: the cap holds three
    EXPECT_EQ(kept[0].name, "20270101-120011-000");
    EXPECT_EQ(kept[0].summary.played, 3);
    TakeStore roomy(files);
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(roomy.keep("other", second, 8000, a, start.addSecs(100 + i)));
    EXPECT_EQ(roomy.takesOf("other").size(), TakeStore::kKeptTakes);
    EXPECT_EQ(roomy.takesOf("other").last().name, "20270101-120142-000");
    // A folder that cannot be written: the keep fails, the lessons are as they were.
    ASSERT_TRUE(files.writeText("takes/blocked", "a file where a folder should be"));
    EXPECT_FALSE(roomy.keep("blocked", second, 8000, a, start));
    EXPECT_EQ(files.readText("data/custom.xml").value(), "<custom/>");
    EXPECT_EQ(TakeStore::folderOf("../x y"), "takes/___x_y");
    // A damaged assessment is left out of the list.
    ASSERT_TRUE(files.writeText("takes/other/20270101-130000-000.json", "{not json"));
    EXPECT_EQ(roomy.takesOf("other").size(), TakeStore::kKeptTakes);
}

} // namespace
} // namespace velmora::testing
