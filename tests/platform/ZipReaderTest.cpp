/*
 * Builds small archives in memory with ZipBuilder and reads them back with ZipReader::read. One
 * test compares names, folder flags and contents entry by entry; the other damages a good archive
 * in several ways and expects a Result that carries an error text.
 */
#include "platform/ZipReader.h"

#include "platform/testing/ZipBuilder.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {
// The lines are nearly equal, so deflating them saves more than the zip headers add.
QByteArray sampleText() {
    QByteArray text;
    for (int i = 0; i < 200; ++i)
        text += "<routine name=\"Open strings " + QByteArray::number(i) + "\"/>\n";
    return text;
}
} // namespace

TEST(ZipReader, ReadsStoredDeflatedAndFolderEntriesInArchiveOrder) {
    const QByteArray text = sampleText();
    // The length is passed because the first byte is zero, where a plain C string would end.
    const QByteArray binary("\x00\xFF\x10\x80", 4);
    const QByteArray archive =
        ZipBuilder()
            .addFolder("data")
            .addFile("data/content.xml", text, true)
            .addFile(QString::fromUtf8("data/\u00e9tude \u266f.xml"), binary, false)
            .addFile("data/empty.txt", {}, false)
            .build();
    ASSERT_FALSE(archive.isEmpty());
    EXPECT_LT(archive.size(), text.size()); // the deflated entry really is compressed

    Result<std::vector<ZipEntry>> read = ZipReader::read(archive);
    ASSERT_TRUE(read) << read.error().toStdString();
    const auto& entries = read.value();
    // Stops here on a wrong count, since the indexing below would run past the end.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].name, "data/");
    EXPECT_TRUE(entries[0].isFolder);
    EXPECT_EQ(entries[1].name, "data/content.xml");
    EXPECT_FALSE(entries[1].isFolder);
    EXPECT_EQ(entries[1].data, text);
    EXPECT_EQ(entries[2].name, QString::fromUtf8("data/\u00e9tude \u266f.xml"));
    EXPECT_EQ(entries[2].data, binary);
    EXPECT_EQ(entries[3].name, "data/empty.txt");
    EXPECT_TRUE(entries[3].data.isEmpty());
}

TEST(ZipReader, DamagedArchivesGiveAnErrorNotACrash) {
    const QByteArray good = ZipBuilder().addFile("a.xml", sampleText(), true).build();
    ASSERT_FALSE(good.isEmpty());

    QByteArray corruptData = good;
    // A local header takes 30 bytes and the name 5, so offset 60 lies behind both. XOR with a
    // nonzero value is sure to change the byte.
    corruptData[60] = char(corruptData[60] ^ 0x5A); // inside the deflated stream
    QByteArray truncated = good.left(good.size() / 2);
    // A zip end record without a comment is 22 bytes long, so this cuts off just that record.
    QByteArray noDirectory = good.left(good.size() - 22);

    const std::pair<const char*, QByteArray> cases[] = {
        {"empty", QByteArray()},       {"not a zip", QByteArray("this is an HTML error page")},
        {"truncated", truncated},      {"no end record", noDirectory},
        {"corrupt data", corruptData},
    };
    for (const auto& [name, bytes] : cases) {
        Result<std::vector<ZipEntry>> read = ZipReader::read(bytes);
        EXPECT_FALSE(read.ok()) << name;
        EXPECT_FALSE(read.error().isEmpty()) << name;
    }
}
