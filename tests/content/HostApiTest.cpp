#include "controller/HostApi.h"

#include "QtPrinters.h"
#include "model/AppSettings.h"
#include "platform/testing/ScopedPlatform.h"

#include <functional>
#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

using namespace std::chrono_literals;

// Hosts and prefix set as after a start on the plain scheme; the probe's choice is a secure
// prefix in some cases to tell the plain-scheme requests apart.
class HostApiTest : public ::testing::Test {
protected:
    HostApiTest() {
        AppSettings::reset();
        AppSettings::protocol = QStringLiteral("https://");
        AppSettings::systemUrl = QStringLiteral("sys.test:8000");
        AppSettings::systemUrlBackup = QStringLiteral("backup.test");
        AppSettings::websiteUrl = QStringLiteral("web.test:81");
        AppSettings::websiteUrlBackup = QStringLiteral("backup.test");
        AppSettings::version = QStringLiteral("2.0.1.m");
        AppSettings::platform = QStringLiteral("Linux 6.1");
    }
    ~HostApiTest() override { AppSettings::reset(); }

    ScopedPlatform platform;
};

TEST_F(HostApiTest, EveryRequestHasItsPathAndItsQueryInOrder) {
    const QString sys = QStringLiteral("https://sys.test:8000");
    const QString plain = HostApi::plainPrefix() + QStringLiteral("sys.test:8000");
    const QString web = QStringLiteral("https://web.test:81");
    const struct {
        const char* name;
        std::function<QString()> url;
        QString expected;
    } cases[] = {
        {"probe", HostApi::isAliveUrl,
         HostApi::securePrefix() + "sys.test:8000/variant_system_v2/isalive.php"},
        {"general configuration", HostApi::generalConfigUrl,
         sys + "/variant_system_v2/software_configure_general.php?&software_variant=violin"},
        {"session configuration", HostApi::sessionConfigUrl,
         sys + "/variant_system_v2/product_configure_general.php?&software_variant=violin"
               "&software_unique_id=violin_1"},
        {"content pack", [] { return HostApi::contentPackUrl("sample"); },
         sys + "/variant_system_v2/software_download_content.zip?content_pack=sample"
               "&software_version=2.0.1.m&software_variant=violin&software_platform=Linux%206.1"},
        {"update check", HostApi::updateCheckUrl,
         sys + "/variant_system_v2/software_update.php?software_variant=violin"
               "&software_version=2.0.1.m"},
        {"update archive", HostApi::updateArchiveUrl,
         sys + "/variant_repository/violin_update.zip"},
        {"routine log",
         [] { return HostApi::routineLogUrl("Open & strings", "r1", "Lesson 1", "0:12"); },
         sys + "/variant_system_v2/software_log_routine.php?&software_variant=violin"
               "&routine_description=Open%20%26%20strings&routine_id=r1"
               "&routine_category=Lesson%201&routine_time=0%3A12"},
        {"metronome log", [] { return HostApi::metronomeLogUrl("Morning", "Bowing"); },
         sys + "/variant_system_v2/software_log_routine.php?&routine_id=0"
               "&routine_description=Morning&routine_level=Metronome&routine_type=Bowing"
               "&routine_time=20&software_variant=violin"},
        {"score log", [] { return HostApi::scoreLogUrl(87, "r 2"); },
         sys + "/variant_system_v2/software_log_score.php?&score=87&software_variant=violin"
               "&routine_id=r%202"},
        {"rate log", [] { return HostApi::rateLogUrl("good"); },
         sys + "/variant_system_v2/software_log_rate.php?type=good&software_variant=violin"},
        {"e-mail sign-up", [] { return HostApi::emailCollectUrl("a+b@x.test"); },
         sys + "/variant_system_v2/software_email_collect.php?email=a%2Bb%40x.test"},
        {"report list", HostApi::reportListUrl,
         plain + "/variant_system_v2/software_report_list.php?&software_variant=violin"},
        {"report", [] { return HostApi::reportUrl("2026-12-21"); },
         plain + "/variant_system_v2/software_report_generator.php?start_date=2026-12-21"
                 "&software_variant=violin"},
        {"report image", [] { return HostApi::reportImageUrl("week_2026-12-21_p2.png"); },
         plain + "/variant_images/week_2026-12-21_p2.png"},
        {"report image with a path in its name",
         [] { return HostApi::reportImageUrl("../x?y.png"); },
         plain + "/variant_images/..%2Fx%3Fy.png"},
        {"audio introduction", HostApi::audioIntroductionUrl,
         plain + "/variant_media/audio_introduction_violin.mp3?&software_variant=violin"},
        {"home page", HostApi::homePageUrl, web},
        {"support page", HostApi::supportPageUrl, web + "/support.html"},
        {"licence page", HostApi::licencePageUrl, web + "/software-licence.html"},
        {"support mail", HostApi::supportMailUrl, "mailto:support@web.test"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.url(), c.expected) << c.name;
}

TEST_F(HostApiTest, TheRequestsFollowAHostSwitch) {
    const struct {
        QString host;
        QString system;
        QString website;
    } cases[] = {{"", "backup.test", "backup.test"},
                 {"moved.test:9000", "moved.test:9000", "moved.test:9000"},
                 {"evil.test/path?", "backup.test", "backup.test"},
                 {"http://evil.test", "backup.test", "backup.test"}};
    for (const auto& c : cases) {
        AppSettings::systemUrl = QStringLiteral("sys.test");
        AppSettings::websiteUrl = QStringLiteral("web.test");
        HostApi::switchHost(c.host);
        EXPECT_EQ(AppSettings::systemUrl, c.system) << c.host.toStdString();
        EXPECT_EQ(AppSettings::websiteUrl, c.website) << c.host.toStdString();
        EXPECT_EQ(HostApi::generalConfigUrl(),
                  "https://" + c.system +
                      "/variant_system_v2/software_configure_general.php?&software_variant=violin");
        EXPECT_EQ(HostApi::licencePageUrl(), "https://" + c.website + "/software-licence.html");
    }
}

TEST_F(HostApiTest, AnAnswerWithinTheTimeLimitArrivesOnce) {
    const QString url = HostApi::updateCheckUrl();
    platform.http.respondText(url, "ok");
    platform.http.setLatency(2s);
    QStringList got;
    HostApi::get(
        url, [&](const HttpResult& r) { got.append(r.ok ? r.text() : r.error); }, nullptr, 5s);
    platform.advance(10s);
    EXPECT_EQ(got, QStringList({"ok"}));
}

TEST_F(HostApiTest, NoAnswerWithinTheTimeLimitIsAFailureAndALateAnswerIsDropped) {
    const QString url = HostApi::updateCheckUrl();
    platform.http.respondText(url, "late");
    platform.http.hold();
    QList<HttpResult> got;
    HostApi::get(
        url, [&](const HttpResult& r) { got.append(r); }, nullptr, 5s);
    platform.advance(4999ms);
    EXPECT_TRUE(got.isEmpty());
    platform.advance(1ms);
    ASSERT_EQ(got.size(), 1);
    EXPECT_FALSE(got[0].ok);
    platform.http.release();
    platform.advance(1s);
    EXPECT_EQ(got.size(), 1);
}

TEST_F(HostApiTest, NothingArrivesWhenTheContextIsGone) {
    const QString url = HostApi::updateCheckUrl();
    platform.http.hold();
    int calls = 0;
    auto context = std::make_unique<QObject>();
    HostApi::get(
        url, [&](const HttpResult&) { ++calls; }, context.get(), 5s);
    context.reset();
    platform.http.release();
    platform.advance(10s);
    EXPECT_EQ(calls, 0);
}

TEST_F(HostApiTest, InformSendsTheRequestAndIgnoresItsFailure) {
    const QString url = HostApi::rateLogUrl("bad");
    HostApi::inform(url);
    platform.advance(1s);
    EXPECT_EQ(platform.http.requests(), QStringList({url}));
}

} // namespace
} // namespace velmora::testing
