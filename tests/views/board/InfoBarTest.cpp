// The information bar: its texts for tempo and time, its title and its layout.
#include "view/screen/InfoBar.h"

#include "BoardFixture.h"
#include "assets/LogoArt.h"
#include "assets/VariantLogo.h"
#include "model/AppSettings.h"
#include "model/RoutineState.h"
#include "ui/Label.h"
#include "ui/RoundedBox.h"

namespace velmora {
namespace {

class InfoBarTexts : public BoardFixture {
protected:
    InfoBar& add() {
        bar = new InfoBar([](const QList<int>& path) {
            if (path.size() == 1)
                return QStringLiteral("Scales");
            return QStringLiteral("D Major Scale, One Octave");
        });
        stage->addChild(bar);
        return *bar;
    }
    void routine(double bpm, double origBpm, int duration) {
        RoutineState::bpm = bpm;
        RoutineState::origBpm = origBpm;
        RoutineState::duration = duration;
    }
    QString time() const { return bar->timeValue()->text(); }

    InfoBar* bar = nullptr;
};

TEST_F(InfoBarTexts, LessonShowsTheNamesTheTempoAndNoTimeYet) {
    routine(72, 72, 24);
    add();
    send(AppEvent::LESSON);
    EXPECT_EQ(bar->title()->text(), QStringLiteral("Scales  |  D Major Scale, One Octave"));
    EXPECT_EQ(bar->bpmValue()->text(), QStringLiteral("72"));
    EXPECT_EQ(time(), QStringLiteral("0:00"));
    EXPECT_EQ(bar->bpmCaption()->text(), QStringLiteral("Bpm:"));
    EXPECT_EQ(bar->timeCaption()->text(), QStringLiteral("Time:"));
}

TEST_F(InfoBarTexts, AFasterTempoShortensTheTime) {
    routine(120, 90, 60); // r = 4/3
    add();
    send(AppEvent::LESSON);
    send(AppEvent::ADD_TO_SCORE);
    EXPECT_EQ(time(), QStringLiteral("0:45"));
}

TEST_F(InfoBarTexts, ProgressCountsDownDroppingTheFraction) {
    routine(100, 100, 75);
    add();
    send(AppEvent::ADD_TO_SCORE);
    EXPECT_EQ(time(), QStringLiteral("1:15"));
    send(AppEvent::PROGRESS, 0.5);
    EXPECT_EQ(time(), QStringLiteral("0:37"));
    send(AppEvent::PROGRESS, 1.0);
    EXPECT_EQ(time(), QStringLiteral("0:00"));
    // Past the end (during the end fade) it never shows less.
    send(AppEvent::PROGRESS, 1.08);
    EXPECT_EQ(time(), QStringLiteral("0:00"));
}

TEST_F(InfoBarTexts, ASpeedChangeShowsTheFullTimeUntilTheNextProgress) {
    routine(60, 60, 60);
    add();
    send(AppEvent::ADD_TO_SCORE);
    send(AppEvent::PROGRESS, 0.5);
    EXPECT_EQ(time(), QStringLiteral("0:30"));
    RoutineState::bpm = 120;
    send(AppEvent::SPEED);
    EXPECT_EQ(bar->bpmValue()->text(), QStringLiteral("120"));
    EXPECT_EQ(time(), QStringLiteral("0:30")); // 60 s at double speed
    send(AppEvent::PROGRESS, 0.5);
    EXPECT_EQ(time(), QStringLiteral("0:15"));
    // STOP keeps the last value.
    send(AppEvent::STOP);
    EXPECT_EQ(time(), QStringLiteral("0:15"));
}

// On a narrow window a long title stops short of the logo, ending with "…".
TEST_F(InfoBarTexts, ALongTitleStopsShortOfTheLogo) {
    bar = new InfoBar([](const QList<int>& path) {
        return path.size() == 1
                   ? QStringLiteral("Open Strings")
                   : QStringLiteral("Long Bows: Half Notes and Whole Notes on Every String");
    });
    stage->addChild(bar);
    send(AppEvent::LESSON);
    const QString full =
        QStringLiteral("Open Strings  |  Long Bows: Half Notes and Whole Notes on Every String");
    for (const int width : {1000, 1008, 1280, 1920}) {
        SCOPED_TRACE(width);
        stage->setSize(width, 700);
        EXPECT_EQ(bar->fullTitle(), full);
        const QRectF title = bar->title()->sceneBoundingRect();
        EXPECT_LE(title.right() + 16, bar->logo()->sceneBoundingRect().left() + 1);
        const bool whole = bar->title()->text() == full;
        EXPECT_EQ(!whole, bar->title()->text().endsWith(QChar(0x2026)));
        if (width == 1920) {
            EXPECT_TRUE(whole);
        }
        if (width == 1000) {
            EXPECT_FALSE(whole);
        }
    }
}

// Every variant's logo, the longest names too, stays clear of the tempo on the narrowest
// window and the widest.
TEST_F(InfoBarTexts, EveryLogoStaysClearOfTheTempo) {
    const QString before = AppSettings::softwareVariant;
    for (const char* variant :
         {"violin", "viola", "fiddle", "cello", "doublebass", "mandolin", "banjo", "ukulele",
          "bouzouki", "acousticguitar", "electricguitar", "bassguitar", "lute"}) {
        SCOPED_TRACE(variant);
        AppSettings::softwareVariant = QString::fromLatin1(variant);
        InfoBar& b = add();
        for (const int width : {1000, 1280, 1920}) {
            stage->setSize(width, 700);
            EXPECT_LE(b.logo()->sceneBoundingRect().right() + 16,
                      b.bpmCaption()->sceneBoundingRect().left())
                << width;
        }
        stage->setSize(1280, 800);
        delete bar;
        bar = nullptr;
    }
    AppSettings::softwareVariant = before;
}

TEST_F(InfoBarTexts, LaysItselfOutOnTheStageWidth) {
    add();
    EXPECT_EQ(bar->pos(), QPointF(20, 20));
    EXPECT_DOUBLE_EQ(bar->background()->width(), 1240);
    EXPECT_DOUBLE_EQ(bar->background()->height(), 46);
    EXPECT_DOUBLE_EQ(bar->rightGroup()->x(), 1280 - 360);
    const double logoWidth = bar->logo()->boundingRect().width() * 0.4;
    EXPECT_DOUBLE_EQ(bar->logo()->x(), std::round((1240 - logoWidth) / 2));
    EXPECT_DOUBLE_EQ(bar->logo()->y(), 2);
    EXPECT_DOUBLE_EQ(bar->logo()->scale(), 0.4);

    stage->setSize(2000, 1000);
    EXPECT_DOUBLE_EQ(bar->background()->width(), 1960);
    EXPECT_DOUBLE_EQ(bar->rightGroup()->x(), 1640);
    EXPECT_DOUBLE_EQ(bar->logo()->x(), std::round((1960 - logoWidth) / 2));
}

TEST_F(InfoBarTexts, TheRightGroupPlacesValuesAfterTheirCaptions) {
    add();
    EXPECT_DOUBLE_EQ(bar->bpmCaption()->x(), 0);
    EXPECT_DOUBLE_EQ(bar->bpmValue()->x(), std::round(bar->bpmCaption()->width()));
    EXPECT_DOUBLE_EQ(bar->timeCaption()->x(), 150);
    EXPECT_DOUBLE_EQ(bar->timeValue()->x(), 150 + std::round(bar->timeCaption()->width()));
    for (Label* label : {bar->title(), bar->bpmCaption(), bar->timeValue()}) {
        EXPECT_DOUBLE_EQ(label->y(), 8);
        EXPECT_DOUBLE_EQ(label->scale(), 1);
    }
}

TEST_F(InfoBarTexts, LargeScreensMagnifyTheTextsAndLiftThem) {
    AppSettings::magnificationFactor = 1.8;
    add();
    for (Label* label :
         {bar->title(), bar->bpmCaption(), bar->bpmValue(), bar->timeCaption(), bar->timeValue()}) {
        EXPECT_DOUBLE_EQ(label->scale(), 1.8);
        EXPECT_DOUBLE_EQ(label->y(), -2);
    }
    EXPECT_DOUBLE_EQ(bar->bpmValue()->x(), std::round(bar->bpmCaption()->width() * 1.8));
    EXPECT_DOUBLE_EQ(bar->logo()->scale(), 0.4);
}

TEST_F(InfoBarTexts, LogosByVariant) {
    const std::pair<const char*, const char*> cases[] = {{"violin", "Violin"},
                                                         {"viola", "Viola"},
                                                         {"fiddle", "Fiddle"},
                                                         {"cello", "Cello"},
                                                         {"doublebass", "Double Bass"},
                                                         {"mandolin", "Mandolin"},
                                                         {"banjo", "Banjo"},
                                                         {"ukulele", "Ukulele"},
                                                         {"bouzouki", "Bouzouki"},
                                                         {"acousticguitar", "Acoustic Guitar"},
                                                         {"electricguitar", "Electric Guitar"},
                                                         {"bassguitar", "Bass Guitar"},
                                                         {"lute", "Lute"}};
    for (const auto& [variant, name] : cases) {
        std::unique_ptr<LogoArt> logo(createVariantLogo(QString::fromLatin1(variant)));
        EXPECT_EQ(logo->instrument(), QString::fromLatin1(name)) << variant;
    }
}

} // namespace
} // namespace velmora
