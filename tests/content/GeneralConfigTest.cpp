#include "controller/GeneralConfig.h"

#include "ConfigText.h"
#include "QtPrinters.h"
#include "model/AppSettings.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

QJsonValue jsonValue(const char* json) {
    return QJsonDocument::fromJson(QByteArray("{\"v\":") + json + "}").object().value("v");
}

TEST(GeneralConfig, ParsesTheFirstThreeLinesAndIgnoresTheRest) {
    const Result<GeneralConfig> config = GeneralConfig::parse(configText());
    ASSERT_TRUE(config);
    EXPECT_TRUE(config.value().isAlive());
    EXPECT_EQ(config.value().general.value("default_voice").toString(), "bowed");
}

TEST(GeneralConfig, RefusesAnswersWhoseFirstThreeLinesAreNotAllObjects) {
    for (const char* text : {"", "{}", "{}\n{}", "{}\n{}\n[]", "{}\n[1]\n{}", "<html>\n{}\n{}",
                             "{}\n{}\nnot json", "\"true\"\n{}\n{}", "{}\n\n{}\n{}"}) {
        EXPECT_FALSE(GeneralConfig::parse(QString::fromUtf8(text))) << text;
    }
    EXPECT_TRUE(GeneralConfig::parse(QStringLiteral("{}\r\n{}\r\n{}")));
}

TEST(GeneralConfig, FlagsAreTrueOnlyForTheTextTrue) {
    const struct {
        const char* json;
        bool expected;
    } cases[] = {{"\"true\"", true}, {"\"TRUE\"", false}, {"\"True\"", false},  {"true", false},
                 {"\"1\"", false},   {"1", false},        {"\" true\"", false}, {"null", false}};
    for (const auto& c : cases)
        EXPECT_EQ(GeneralConfig::flag(jsonValue(c.json)), c.expected) << c.json;
    EXPECT_FALSE(GeneralConfig::flag(QJsonValue(QJsonValue::Undefined)));
}

TEST(GeneralConfig, WholeNumbersFromNumbersOrNumericTexts) {
    const struct {
        const char* json;
        int expected;
    } cases[] = {{"\"4\"", 4}, {"4", 4},    {"\"-1\"", -1}, {"\"x\"", 0},
                 {"\"\"", 0},  {"null", 0}, {"true", 0},    {"2.7", 2}};
    for (const auto& c : cases)
        EXPECT_EQ(GeneralConfig::wholeNumber(jsonValue(c.json)), c.expected) << c.json;
}

TEST(GeneralConfig, TuningsComeInMemberNumberOrderWhateverTheTextOrder) {
    const QString tuning = QStringLiteral(
        "{\"tuning_3\":{\"tuning_id\":\"d\",\"tuning_name\":\"D\",\"tuning\":\"t3\"},"
        "\"tuning_0\":{\"tuning_id\":\"a\",\"tuning_name\":\"A\",\"tuning\":\"t0\"},"
        "\"tuning_4\":{\"tuning_id\":\"e\",\"tuning_name\":\"E\",\"tuning\":\"t4\"},"
        "\"tuning_1\":{\"tuning_id\":\"b\",\"tuning_name\":\"B\",\"tuning\":\"t1\"},"
        "\"tuning_2\":{\"tuning_id\":\"c\",\"tuning_name\":\"C\",\"tuning\":\"t2\"}}");
    const Result<GeneralConfig> config = GeneralConfig::parse("{}\n{}\n" + tuning);
    ASSERT_TRUE(config);
    const SupportedTunings tunings = config.value().supportedTunings();
    EXPECT_EQ(tunings.ids, QStringList({"a", "b", "c", "d", "e"}));
    EXPECT_EQ(tunings.names, QStringList({"A", "B", "C", "D", "E"}));
    EXPECT_EQ(tunings.tunings, QStringList({"t0", "t1", "t2", "t3", "t4"}));
}

TEST(GeneralConfig, TuningsStopAtTheFirstMissingNumber) {
    const auto withGap = GeneralConfig::parse(QStringLiteral(
        "{}\n{}\n{\"tuning_0\":{\"tuning_id\":\"a\"},\"tuning_2\":{\"tuning_id\":\"c\"}}"));
    ASSERT_TRUE(withGap);
    EXPECT_EQ(withGap.value().supportedTunings().ids, QStringList({"a"}));
    const auto none = GeneralConfig::parse(QStringLiteral("{}\n{}\n{}"));
    ASSERT_TRUE(none);
    EXPECT_TRUE(none.value().supportedTunings().isEmpty());
    EXPECT_EQ(none.value().supportedTunings().names.size(), 0);
}

TEST(GeneralConfig, ApplyCopiesTheSwitches) {
    AppSettings::reset();
    ASSERT_TRUE(GeneralConfig::parse(configText()));
    GeneralConfig::parse(configText()).value().applyToSettings();
    EXPECT_TRUE(AppSettings::softwareFingers);
    EXPECT_EQ(AppSettings::defaultVoice, "bowed");
    EXPECT_EQ(AppSettings::voice, "bowed");
    EXPECT_EQ(AppSettings::minimumTuningLength, 4);
    EXPECT_TRUE(AppSettings::tuningPanelSupport);
    EXPECT_TRUE(AppSettings::easyOn);
    EXPECT_EQ(AppSettings::supportedTunings.ids, QStringList({"1", "2"}));
    EXPECT_EQ(AppSettings::staticGeneralConfig.value("default_voice").toString(), "bowed");

    GeneralConfig::parse(configText("true", "", "true")).value().applyToSettings();
    EXPECT_FALSE(AppSettings::softwareFingers); // a JSON boolean is not the text "true"
    AppSettings::reset();
}

} // namespace
} // namespace velmora::testing
