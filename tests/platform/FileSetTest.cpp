// Files written as one set: every target or, after a failure at any file, none changed, no
// temporary file left and every other file of the folder as it was.
#include "platform/FileSet.h"

#include "FileSizeLimit.h"
#include "platform/Files.h"
#include "platform/VirtualClock.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

using namespace velmora;
using velmora::testing::FileSizeLimit;

namespace {

struct FileSetTest : ::testing::Test {
    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
    void put(const QString& name, const QByteArray& bytes) const {
        QDir().mkpath(QFileInfo(path(name)).path());
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    unsigned mode(const QString& name) const {
        struct stat st {};
        ::stat(QFile::encodeName(path(name)).constData(), &st);
        return st.st_mode & 0777;
    }
    // Every file under the folder, hidden ones too, with its content.
    QMap<QString, QByteArray> everything() const {
        QMap<QString, QByteArray> out;
        QDirIterator it(dir.path(), QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            QFile f(file);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
            out.insert(QDir(dir.path()).relativeFilePath(file), f.readAll());
        }
        return out;
    }
    // A learner's own file beside the targets, and a routine the set replaces.
    void before() const {
        put(QStringLiteral("lessons/custom.xml"), "the learner's lessons");
        put(QStringLiteral("lessons/etude_1.xml"), "the old first section");
    }
};

TEST_F(FileSetTest, WritesEveryFileReplacingOnlyItsTargets) {
    before();
    ::chmod(QFile::encodeName(path(QStringLiteral("lessons/etude_1.xml"))).constData(), 0600);
    for (const bool durable : {true, false}) {
        const QByteArray tag = durable ? "durable" : "throwaway";
        const Status status =
            FileSet::write({{path(QStringLiteral("lessons/etude_1.xml")), "1 " + tag},
                            {path(QStringLiteral("lessons/etude_2.xml")), "2 " + tag},
                            {path(QStringLiteral("new/folder/etude_3.xml")), ""}},
                           durable);
        ASSERT_TRUE(status) << status.error().toStdString();
        const QMap<QString, QByteArray> expected = {
            {QStringLiteral("lessons/custom.xml"), "the learner's lessons"},
            {QStringLiteral("lessons/etude_1.xml"), "1 " + tag},
            {QStringLiteral("lessons/etude_2.xml"), "2 " + tag},
            {QStringLiteral("new/folder/etude_3.xml"), ""},
        };
        EXPECT_EQ(everything(), expected) << tag.toStdString();
        EXPECT_EQ(mode(QStringLiteral("lessons/etude_1.xml")), 0600)
            << "a replaced file keeps its permissions";
    }
    // Many files, more than one flushing thread takes.
    QList<FileSet::Entry> many;
    for (int k = 0; k < 150; ++k)
        many.append({path(QStringLiteral("many/r%1.xml").arg(k)), QByteArray(k * 100, 'x')});
    ASSERT_TRUE(FileSet::write(many));
    for (int k = 0; k < 150; k += 37)
        EXPECT_EQ(QFileInfo(path(QStringLiteral("many/r%1.xml").arg(k))).size(), k * 100);
    EXPECT_EQ(QDir(path(QStringLiteral("many"))).entryList(QDir::Files | QDir::Hidden).size(), 150);
}

TEST_F(FileSetTest, AFailureAtAnyFileLeavesNothingNew) {
    struct Case {
        const char* what;
        const char* third;                         // the file that fails
        rlim_t sizeLimit;                          // 0: none
        std::function<void(FileSetTest&)> arrange; // what else makes it fail
        const char* error;                         // the system's reason in the message
    };
    const std::vector<Case> cases = {
        {"a full disk: the third file outgrows the file size limit", "lessons/etude_3.xml",
         16 * 1024, nullptr, "File too large"},
        {"a folder stands where the third file goes", "lessons/etude_3.xml", 0,
         [](FileSetTest& t) { t.put(QStringLiteral("lessons/etude_3.xml/inside"), "a file"); },
         "Is a directory"},
        {"the third file's folder cannot be made: a file has its name", "other/etude_3.xml", 0,
         [](FileSetTest& t) { t.put(QStringLiteral("other"), "a file"); }, "cannot create"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        before();
        if (c.arrange)
            c.arrange(*this);
        const QMap<QString, QByteArray> was = everything();
        const QList<FileSet::Entry> entries = {
            {path(QStringLiteral("lessons/etude_1.xml")), "the new first section"},
            {path(QStringLiteral("lessons/etude_2.xml")), "the second section"},
            {path(QLatin1String(c.third)), QByteArray(64 * 1024, 'n')},
            {path(QStringLiteral("lessons/etude_4.xml")), "the fourth section"},
        };
        const Status status = [&] {
            std::optional<FileSizeLimit> limit;
            if (c.sizeLimit)
                limit.emplace(c.sizeLimit);
            return FileSet::write(entries);
        }();
        ASSERT_FALSE(status);
        EXPECT_TRUE(status.error().contains(QStringLiteral("etude_3.xml")))
            << status.error().toStdString();
        EXPECT_TRUE(status.error().contains(QLatin1String(c.error)))
            << status.error().toStdString();
        EXPECT_EQ(everything(), was);
    }
}

TEST_F(FileSetTest, FilesWritesASetOnlyInsideItsRoot) {
    VirtualClock clock;
    Files files(path(QStringLiteral("root")), clock);
    before();
    const QMap<QString, QByteArray> was = everything();
    EXPECT_FALSE(files.writeAll(
        {{QStringLiteral("a.xml"), "a"}, {QStringLiteral("../lessons/etude_1.xml"), "outside"}}));
    EXPECT_EQ(everything(), was);
    {
        const FileSizeLimit limit(1024);
        EXPECT_FALSE(files.writeAll(
            {{QStringLiteral("a.xml"), "a"}, {QStringLiteral("b.xml"), QByteArray(4096, 'b')}}));
    }
    EXPECT_EQ(everything(), was);
    for (const bool durable : {true, false}) {
        files.setDurable(durable);
        ASSERT_TRUE(files.writeAll(
            {{QStringLiteral("imported/a.xml"), "a"}, {QStringLiteral("imported/b.xml"), "b"}}));
        EXPECT_EQ(files.readBytes(QStringLiteral("imported/b.xml")).value(), "b");
        EXPECT_EQ(files.list(QStringLiteral("imported")), QStringList({"a.xml", "b.xml"}));
    }
}

} // namespace
