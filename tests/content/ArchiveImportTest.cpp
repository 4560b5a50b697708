#include "controller/ArchiveImport.h"

#include "QtPrinters.h"
#include "platform/testing/ScopedPlatform.h"
#include "platform/testing/ZipBuilder.h"

#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

using namespace std::chrono_literals;

TEST(ArchiveImport, SafePaths) {
    const struct {
        const char* name;
        bool safe;
    } cases[] = {{"content.xml", true},
                 {"violin/scales/g.xml", true},
                 {"a..b/c.xml", true},
                 {"../content.xml", false},
                 {"violin/../../x", false},
                 {"violin/..", false},
                 {"/etc/passwd", false},
                 {"C:/x.xml", false},
                 {"violin\\..\\x", false},
                 {"./content.xml", false},
                 {"", false},
                 {"//", false}};
    for (const auto& c : cases)
        EXPECT_EQ(ArchiveImport::isSafePath(QString::fromUtf8(c.name)), c.safe) << c.name;
}

TEST(ArchiveImport, WritesFilesInFoldersAndSkipsFolderEntriesAndEscapes) {
    ScopedPlatform platform;
    const QByteArray archive = ZipBuilder()
                                   .addFolder("violin")
                                   .addFile("violin/a.xml", "<a/>")
                                   .addFile("../outside.txt", "x")
                                   .addFile("violin/../../up.txt", "x")
                                   .addFile("/abs.txt", "x")
                                   .addFile("stored.txt", "plain", false)
                                   .build();
    ASSERT_FALSE(archive.isEmpty());
    const Result<int> written = ArchiveImport::unpack(*platform.files, "data", archive);
    ASSERT_TRUE(written) << written.error().toStdString();
    EXPECT_EQ(written.value(), 2);
    platform.clock.runPending();
    EXPECT_TRUE(platform.files->isFolder("data/violin"));
    EXPECT_EQ(platform.files->readText("data/violin/a.xml").valueOr(""), "<a/>");
    EXPECT_EQ(platform.files->readText("data/stored.txt").valueOr(""), "plain");
    EXPECT_EQ(platform.files->list("data"), QStringList({"stored.txt", "violin"}));
    EXPECT_EQ(platform.files->list(""), QStringList({"data"}));
}

TEST(ArchiveImport, NeverReplacesTheLearnersCustomFile) {
    ScopedPlatform platform;
    const QByteArray archive = ZipBuilder()
                                   .addFile("custom.xml", "<content>server</content>")
                                   .addFile("violin/a.xml", "<a/>")
                                   .build();
    // Without a custom file of the learner's the entry is written like any other.
    ASSERT_TRUE(ArchiveImport::unpack(*platform.files, "fresh", archive));
    platform.clock.runPending();
    EXPECT_EQ(platform.files->readText("fresh/custom.xml").valueOr(""),
              "<content>server</content>");

    ASSERT_TRUE(platform.files->writeText("data/custom.xml", "<content>mine</content>"));
    const Result<int> written = ArchiveImport::unpack(*platform.files, "data", archive);
    ASSERT_TRUE(written);
    EXPECT_EQ(written.value(), 1);
    platform.clock.runPending();
    EXPECT_EQ(platform.files->readText("data/custom.xml").valueOr(""), "<content>mine</content>");
    EXPECT_EQ(platform.files->readText("data/violin/a.xml").valueOr(""), "<a/>");
}

TEST(ArchiveImport, ARejectedArchiveWritesNothing) {
    ScopedPlatform platform;
    QByteArray archive = ZipBuilder().addFile("content.xml", QByteArray(4000, 'x')).build();
    archive.truncate(archive.size() / 2);
    for (const QByteArray& bytes : {archive, QByteArray("not an archive"), QByteArray()}) {
        EXPECT_FALSE(ArchiveImport::unpack(*platform.files, "data", bytes));
        platform.clock.runPending();
        EXPECT_FALSE(platform.files->exists("data"));
    }
}

} // namespace
} // namespace velmora::testing
