/*
 * Checks unpacking a zip archive into a data folder: which entry names are accepted, which files
 * are written or left alone, and which archives are refused as a whole. Archives are built in
 * memory, and the platform's pending work is run before the resulting files are examined. The
 * limit on unpacked size is tested through unpack() under a memory bound and on ZipReader with
 * exact byte counts.
 */
#include "controller/ArchiveImport.h"

#include "Bounded.h"
#include "QtPrinters.h"
#include "platform/PlatformTunables.h"
#include "platform/ZipReader.h"
#include "platform/testing/ScopedPlatform.h"
#include "platform/testing/ZipBuilder.h"

#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

using namespace std::chrono_literals;

// Two dots are refused only as a whole path segment, so a..b/c.xml passes and violin/.. does not.
// Absolute paths, drive letters, backslashes, a leading ./ and names with no real segment are
// refused too.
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
    // Counts violin/a.xml and stored.txt. The folder entry is not counted, and the three escaping
    // names are dropped without failing the rest of the archive.
    EXPECT_EQ(written.value(), 2);
    platform.clock.runPending();
    EXPECT_TRUE(platform.files->isFolder("data/violin"));
    EXPECT_EQ(platform.files->readText("data/violin/a.xml").valueOr(""), "<a/>");
    EXPECT_EQ(platform.files->readText("data/stored.txt").valueOr(""), "plain");
    EXPECT_EQ(platform.files->list("data"), QStringList({"stored.txt", "violin"}));
    // The root is where ../outside.txt and violin/../../up.txt would land from data, so it must
    // hold nothing but data.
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

    // The same archive again, now into a folder where the learner's file exists before unpacking.
    ASSERT_TRUE(platform.files->writeText("data/custom.xml", "<content>mine</content>"));
    const Result<int> written = ArchiveImport::unpack(*platform.files, "data", archive);
    ASSERT_TRUE(written);
    // Only violin/a.xml is counted; the skipped custom.xml is no error.
    EXPECT_EQ(written.value(), 1);
    platform.clock.runPending();
    EXPECT_EQ(platform.files->readText("data/custom.xml").valueOr(""), "<content>mine</content>");
    EXPECT_EQ(platform.files->readText("data/violin/a.xml").valueOr(""), "<a/>");
}

TEST(ArchiveImport, ARejectedArchiveWritesNothing) {
    ScopedPlatform platform;
    QByteArray archive = ZipBuilder().addFile("content.xml", QByteArray(4000, 'x')).build();
    // A zip's central directory stands at its end, so half an archive has lost the list of its
    // entries.
    archive.truncate(archive.size() / 2);
    for (const QByteArray& bytes : {archive, QByteArray("not an archive"), QByteArray()}) {
        EXPECT_FALSE(ArchiveImport::unpack(*platform.files, "data", bytes));
        platform.clock.runPending();
        // Not even the target folder may be left behind.
        EXPECT_FALSE(platform.files->exists("data"));
    }
}

// Three entries of 30 MiB of zeros: each is small enough, together they are beyond the cap.
QByteArray zipBomb() {
    const QByteArray zeros(30 * 1024 * 1024, '\0');
    return ZipBuilder()
        .addFile("violin/a.xml", zeros)
        .addFile("violin/b.xml", zeros)
        .addFile("content.xml", zeros)
        .build();
}

TEST(ArchiveImport, AnArchiveThatUnpacksBeyondTheCapIsRefusedBeforeAnythingIsUnpacked) {
    // Built outside the bounded run, so that building it does not use up the child's memory
    // allowance.
    const QByteArray bomb = zipBomb();
    ASSERT_FALSE(bomb.isEmpty());
    // Shows that the packed size is harmless, so the refusal has to come from the unpacked size.
    ASSERT_LT(bomb.size(), 1024 * 1024);
    ScopedPlatform platform;
    ASSERT_TRUE(platform.files->writeText("data/content.xml", "<content/>"));
    // Unpacking it whole would need 90 MiB; the child may take 48 MiB more than it holds.
    const BoundedRun run = runBounded(
        [&] {
            const Result<int> written = ArchiveImport::unpack(*platform.files, "data", bomb);
            platform.clock.runPending();
            // The result is turned round: unpacking successfully gives exit code 1, and being
            // refused gives 0.
            return written ? 1 : 0;
        },
        48 * kMiB, 20);
    EXPECT_TRUE(run.passed()) << "exit " << run.exitCode << " signal " << run.signal;
    // The archive has its own content.xml and a violin folder, so a partial unpack would show up
    // as a changed file or an extra name.
    EXPECT_EQ(platform.files->list("data"), QStringList({"content.xml"}));
    EXPECT_EQ(platform.files->readText("data/content.xml").valueOr(""), "<content/>");
}

TEST(ArchiveImport, TheCapCountsEveryEntry) {
    const QByteArray archive =
        ZipBuilder().addFile("a", QByteArray(600, 'a')).addFile("b", QByteArray(500, 'b')).build();
    // The entries hold 600 and 500 bytes. A cap of 1100 fits them exactly, 1099 fails on the sum
    // although each entry fits, and 599 is already too small for the first.
    EXPECT_TRUE(ZipReader::read(archive, 1100));
    EXPECT_FALSE(ZipReader::read(archive, 1099));
    EXPECT_FALSE(ZipReader::read(archive, 599));
}

} // namespace
} // namespace velmora::testing
