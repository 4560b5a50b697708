#include "StartupFixture.h"

namespace velmora::testing {
namespace {

class DownloadUpdateTest : public StartupFixture {
protected:
    DownloadUpdateTest() {
        AppSettings::version = QStringLiteral("1.0.0.m");
        AppSettings::platform = QStringLiteral("Linux 6");
        platform.http.setHandler([this](const QString& url) -> std::optional<HttpResult> {
            times.push_back({url, platform.clock.now()});
            return std::nullopt;
        });
    }
    static QByteArray pack() {
        return ZipBuilder()
            .addFolder("r")
            .addFile("r/a_0.xml", "<score/>")
            .addFile("content.xml", contentXml({lessonXml("a", 1)}).toUtf8())
            .build();
    }
    void installExisting() {
        write("data/content.xml", contentXml({lessonXml("a", 1), lessonXml("b", 1)}));
        write("data/custom.xml", emptyCustom());
    }
    QStringList lessonIds() {
        QStringList ids;
        for (pugi::xml_node lesson : store().content().document_element().children())
            ids.append(QString::fromUtf8(lesson.attribute("id").value()));
        return ids;
    }
    int requestsTo(const QString& url) { return platform.http.requestCount(url); }

    std::vector<std::pair<QString, std::int64_t>> times;
};

TEST_F(DownloadUpdateTest, FirstStartCreatesTheFolderAndCustomFileAndImportsTheSamplePack) {
    platform.http.respond(packUrl(), HttpResult::answer(pack()));
    store().init(stage.get());
    EXPECT_TRUE(files().isFolder("data"));
    EXPECT_FALSE(stage->mouseChildren());
    EXPECT_EQ(platform.http.requests(), QStringList({packUrl()}));
    EXPECT_EQ(packUrl(), HostApi::plainPrefix() +
                             "primary.test/variant_system_v2/software_download_content.zip"
                             "?content_pack=sample&software_version=1.0.0.m&software_variant=violin"
                             "&software_platform=Linux%206");
    platform.advance(199ms); // answer, import; the loading chain waits 200 ms
    EXPECT_EQ(count(AppEvent::CONTENT_LOADED), 0);
    EXPECT_TRUE(files().exists("data/custom.xml"));
    EXPECT_EQ(read("data/custom.xml"),
              "<?xml version=\"1.0\"?>\n<content>\n  <routines />\n  <lessons />\n</content>\n");
    platform.advance(1s);
    ASSERT_EQ(count(AppEvent::CONTENT_LOADED), 1);
    EXPECT_FALSE(stage->mouseChildren()); // the root switches it back on
    EXPECT_EQ(read("data/r/a_0.xml"), "<score/>");
    EXPECT_EQ(lessonIds(), QStringList({"a"}));
    EXPECT_TRUE(files().list("tmp").isEmpty()); // the temporary archive is gone
}

TEST_F(DownloadUpdateTest, AFailedPackDownloadIsRetriedThenReportedAndRetriedNextStart) {
    const struct {
        const char* what;
        std::optional<HttpResult> answer;
    } cases[] = {{"transport", std::nullopt},
                 {"status", HttpResult::answer("busy", 503)},
                 {"not a zip", HttpResult::answer("PK but not really")}};
    for (const auto& c : cases) {
        DataController::destroyInstance();
        files().remove("data");
        times.clear();
        events.clear();
        platform.http.setHandler([this, &c](const QString& url) -> std::optional<HttpResult> {
            times.push_back({url, platform.clock.now()});
            return c.answer;
        });
        const std::int64_t start = platform.clock.now();
        store().init(stage.get());
        platform.advance(10s);
        const std::vector<std::pair<QString, std::int64_t>> expected{
            {packUrl(), start}, {packUrl(), start + 1500}, {packUrl(), start + 3000}};
        EXPECT_EQ(times, expected) << c.what;
        ASSERT_EQ(count(DataController::CONTENT_FAILED), 1) << c.what;
        EXPECT_FALSE(eventData.back().toString().isEmpty());
        EXPECT_EQ(eventData.back().toString(), store().failureMessage());
        EXPECT_EQ(count(AppEvent::CONTENT_LOADED), 0) << c.what;
        EXPECT_TRUE(stage->mouseChildren()) << c.what;
        EXPECT_FALSE(files().exists("data/content.xml")) << c.what;
    }
    // The next start finds no content and downloads again.
    DataController::destroyInstance();
    platform.http.setHandler({});
    platform.http.respond(packUrl(), HttpResult::answer(pack()));
    platform.http.clearRequests();
    store().init(stage.get());
    platform.advance(1s);
    EXPECT_EQ(platform.http.requests(), QStringList({packUrl()}));
    EXPECT_EQ(count(AppEvent::CONTENT_LOADED), 1);
}

TEST_F(DownloadUpdateTest, ASecondAttemptThatWorksLoadsTheContent) {
    platform.http.failOnce(packUrl());
    platform.http.respond(packUrl(), HttpResult::answer(pack()));
    store().init(stage.get());
    platform.advance(10s);
    EXPECT_EQ(requestsTo(packUrl()), 2);
    EXPECT_EQ(count(AppEvent::CONTENT_LOADED), 1);
    EXPECT_EQ(count(DataController::CONTENT_FAILED), 0);
}

TEST_F(DownloadUpdateTest, UpdateLessonsAreAppendedWrittenAndTheirArchiveFetchedOnce) {
    installExisting();
    platform.http.respondText(updateUrl(), lessonXml("u1", 1) + "\n" + lessonXml("u2", 2));
    platform.http.respond(updateArchiveUrl(),
                          HttpResult::answer(ZipBuilder().addFile("r/u2_1.xml", "<u/>").build()));
    store().init(stage.get());
    EXPECT_TRUE(stage->mouseChildren()); // the update check leaves pointer input alone
    platform.advance(1s);
    EXPECT_EQ(requestsTo(updateUrl()), 1);
    EXPECT_EQ(requestsTo(updateArchiveUrl()), 1);
    ASSERT_EQ(count(AppEvent::CONTENT_LOADED), 1);
    EXPECT_EQ(lessonIds(), QStringList({"a", "b", "u1", "u2"}));
    const auto written = LessonTree::parse(read("data/content.xml"));
    ASSERT_TRUE(written);
    EXPECT_EQ(LessonTree::lessonIds(*written.value()), QSet<QString>({"a", "b", "u1", "u2"}));
    EXPECT_TRUE(read("data/content.xml").startsWith("<?xml version=\"1.0\"?>\n<content>"));
    EXPECT_EQ(read("data/r/u2_1.xml"), "<u/>");
}

TEST_F(DownloadUpdateTest, KnownLessonsAreNotAppendedAgain) {
    installExisting();
    const QString before = read("data/content.xml");
    platform.http.respondText(updateUrl(), lessonXml("b", 3) + lessonXml("a", 1));
    store().init(stage.get());
    platform.advance(1s);
    EXPECT_EQ(requestsTo(updateArchiveUrl()), 0);
    EXPECT_EQ(count(AppEvent::CONTENT_LOADED), 1);
    EXPECT_EQ(read("data/content.xml"), before);
    EXPECT_EQ(lessonIds(), QStringList({"a", "b"}));
    EXPECT_EQ(LessonTree::elementCount(store().getContentNode({1})), 1);
}

TEST_F(DownloadUpdateTest, OnlyTheNewLessonsOfAMixedAnswerAreAppended) {
    installExisting();
    platform.http.respondText(updateUrl(),
                              lessonXml("a", 1) + lessonXml("n", 1) + lessonXml("n", 2));
    platform.http.respond(updateArchiveUrl(),
                          HttpResult::answer(ZipBuilder().addFile("r/n_0.xml", "<n/>").build()));
    store().init(stage.get());
    platform.advance(1s);
    EXPECT_EQ(lessonIds(), QStringList({"a", "b", "n"}));
    EXPECT_EQ(requestsTo(updateArchiveUrl()), 1);
}

TEST_F(DownloadUpdateTest, EmptyFailedOrMalformedUpdateAnswersLoadTheContentOnDiskAtOnce) {
    const struct {
        const char* what;
        std::optional<HttpResult> answer;
    } cases[] = {
        {"empty", HttpResult::answer("")},
        {"blank", HttpResult::answer(" \n")},
        {"failure", std::nullopt},
        {"status", HttpResult::answer(lessonXml("x", 1).toUtf8(), 500)},
        {"malformed", HttpResult::answer("<lesson id=\"x\">")},
        {"nested too deep", HttpResult::answer(QByteArray("<lesson id=\"x\">").repeated(40) +
                                               QByteArray("</lesson>").repeated(40))}};
    for (const auto& c : cases) {
        DataController::destroyInstance();
        installExisting();
        events.clear();
        platform.http.clearRequests();
        platform.http.setHandler([&c](const QString&) { return c.answer; });
        store().init(stage.get());
        platform.advance(50ms); // well before the 200 ms of an import
        EXPECT_EQ(count(AppEvent::CONTENT_LOADED), 1) << c.what;
        EXPECT_EQ(requestsTo(updateArchiveUrl()), 0) << c.what;
        EXPECT_EQ(lessonIds(), QStringList({"a", "b"})) << c.what;
    }
}

// The update's lessons are kept only with their files, so the next start offers them again.
TEST_F(DownloadUpdateTest, AFailedOrDamagedUpdateArchiveLoadsTheContentOnDiskAsItWas) {
    // 90 MiB of zeros in three entries: beyond the cap of the unpacked archive.
    const QByteArray zeros(30 * 1024 * 1024, '\0');
    const QByteArray bomb = ZipBuilder()
                                .addFile("r/u_0.xml", zeros)
                                .addFile("content.xml", zeros)
                                .addFile("x", zeros)
                                .build();
    for (const std::optional<HttpResult>& archive :
         {std::optional<HttpResult>(), std::optional(HttpResult::answer("no zip")),
          std::optional(HttpResult::answer(bomb))}) {
        DataController::destroyInstance();
        installExisting();
        const QString before = read("data/content.xml");
        events.clear();
        platform.http.setHandler([&archive](const QString& url) -> std::optional<HttpResult> {
            if (url == updateUrl())
                return HttpResult::answer(lessonXml("u", 1).toUtf8());
            return archive;
        });
        store().init(stage.get());
        platform.advance(1s);
        EXPECT_EQ(count(AppEvent::CONTENT_LOADED), 1);
        EXPECT_EQ(count(DataController::CONTENT_FAILED), 0);
        EXPECT_EQ(lessonIds(), QStringList({"a", "b"}));
        EXPECT_EQ(read("data/content.xml"), before);
        EXPECT_FALSE(files().exists("data/r/u_0.xml"));
    }
}

TEST_F(DownloadUpdateTest, AnImportedArchiveLeavesFilesItDoesNotName) {
    installExisting();
    write("data/r/keep.xml", "<keep/>");
    write("data/r/a_0.xml", "<old/>");
    platform.http.setHandler({});
    store().init(stage.get());
    platform.advance(1s);
    const QString archive = files().createTempFile().value();
    ASSERT_TRUE(files().writeBytes(archive, pack()));
    events.clear();
    EXPECT_TRUE(store().onImportSelect(archive));
    platform.advance(1s);
    EXPECT_EQ(count(AppEvent::CONTENT_LOADED), 1);
    EXPECT_EQ(read("data/r/keep.xml"), "<keep/>");
    EXPECT_EQ(read("data/r/a_0.xml"), "<score/>");
}

} // namespace
} // namespace velmora::testing
