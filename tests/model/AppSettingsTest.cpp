#include "model/AppSettings.h"

#include "model/RoutineState.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {
void expectInitialSettings() {
    EXPECT_EQ(AppSettings::softwareVariant, "violin");
    EXPECT_EQ(AppSettings::softwareVariantNumber, "1");
    EXPECT_EQ(AppSettings::softwareUniqueId, "violin_1");
    EXPECT_EQ(AppSettings::version, ".m");
    EXPECT_FALSE(AppSettings::isIos);
    EXPECT_FALSE(AppSettings::isAndroid);
    EXPECT_TRUE(AppSettings::platform.isNull());
    EXPECT_EQ(AppSettings::magnificationFactor, 1.0);
    EXPECT_EQ(AppSettings::iosAlignFix, 0);
    EXPECT_TRUE(AppSettings::protocol.isNull());
    EXPECT_FALSE(AppSettings::systemUrl.isEmpty());
    EXPECT_FALSE(AppSettings::systemUrlBackup.isEmpty());
    EXPECT_NE(AppSettings::systemUrl, AppSettings::systemUrlBackup);
    EXPECT_EQ(AppSettings::websiteUrlBackup, AppSettings::systemUrlBackup);
    EXPECT_TRUE(AppSettings::serverStatus.isEmpty());
    EXPECT_TRUE(AppSettings::staticGeneralConfig.isEmpty());
    EXPECT_TRUE(AppSettings::sessionGeneralConfig.isEmpty());
    EXPECT_EQ(AppSettings::usageState, "");
    EXPECT_FALSE(AppSettings::softwareFingers);
    EXPECT_TRUE(AppSettings::voice.isNull());
    EXPECT_EQ(AppSettings::minimumTuningLength, 0);
    EXPECT_FALSE(AppSettings::tuningPanelSupport);
    EXPECT_FALSE(AppSettings::easyOn);
    EXPECT_TRUE(AppSettings::supportedTunings.isEmpty());
    EXPECT_EQ(AppSettings::globalTabOctaveChange, 0);
    EXPECT_EQ(AppSettings::lesson, 0);
    EXPECT_EQ(AppSettings::routine, 0);
    EXPECT_EQ(AppSettings::alternateTuning, "");
    EXPECT_EQ(AppSettings::globalMinimumFret, 0);
    EXPECT_EQ(AppSettings::globalFretSpan, 3);
    EXPECT_EQ(AppSettings::noteStatus, "on");
    EXPECT_EQ(AppSettings::scrollType, 1);
    EXPECT_EQ(AppSettings::progressColor, "0x00AEEF");
    EXPECT_DOUBLE_EQ(AppSettings::scoreZoom, 0.9);
    EXPECT_FALSE(AppSettings::metronomeBank.isEmpty());
    EXPECT_EQ(AppSettings::metronomeVoice, 29);
    EXPECT_FALSE(AppSettings::stringsInPairs);
    EXPECT_TRUE(AppSettings::defaultEasyState);
    EXPECT_TRUE(AppSettings::fretBoardPosition.isEmpty());
    for (bool flag :
         {AppSettings::popupMetronomeButton, AppSettings::performButton, AppSettings::tunerButton,
          AppSettings::settingsButton, AppSettings::aboutButton, AppSettings::reportButton,
          AppSettings::tuningButton})
        EXPECT_FALSE(flag);
}
} // namespace

TEST(AppSettings, InitialValuesAndResetRestoresThem) {
    AppSettings::reset();
    expectInitialSettings();

    AppSettings::version = "2.0.1.m";
    AppSettings::protocol = "http://";
    AppSettings::globalFretSpan = 5;
    AppSettings::scoreZoom = 0.3;
    AppSettings::noteStatus = "off";
    AppSettings::supportedTunings.append("0", "Standard", "G3 D4 A4 E5");
    AppSettings::fretBoardPosition = {1, 2, 3, 4};
    AppSettings::tunerButton = true;
    AppSettings::reset();
    expectInitialSettings();
}

TEST(RoutineState, ResetLeavesEverythingUnsetAndDurationZero) {
    RoutineState::bpm = 120;
    RoutineState::stringsNo = 4;
    RoutineState::fretNotes = {{{"G3", "G3"}}};
    RoutineState::scoreDocument = std::make_shared<pugi::xml_document>();
    RoutineState::scoreXML = {{10, RoutineState::scoreDocument->append_child("note")}};
    RoutineState::easy = true;
    RoutineState::duration = 42;
    RoutineState::reset();
    EXPECT_EQ(RoutineState::bpm, 0);
    EXPECT_EQ(RoutineState::stringsNo, 0);
    EXPECT_TRUE(RoutineState::fretNotes.empty());
    EXPECT_TRUE(RoutineState::scoreXML.isEmpty());
    EXPECT_EQ(RoutineState::scoreDocument, nullptr);
    EXPECT_FALSE(RoutineState::easy);
    EXPECT_EQ(RoutineState::duration, 0);
}
