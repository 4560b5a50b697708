// velmora-tool engrave end to end on the sample pack: the picture and the errors.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/resource.h>

namespace velmora {
namespace {

struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

ToolRun engrave(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral(VELMORA_TOOL), QStringList{QStringLiteral("engrave")} + args);
    process.waitForFinished(60000);
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

bool isBlack(QRgb pixel) {
    return qRed(pixel) < 8 && qGreen(pixel) < 8 && qBlue(pixel) < 8;
}

class EngraveCommand : public ::testing::Test {
protected:
    QString png(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
    const QString data = QStringLiteral(VELMORA_SAMPLE_DATA);
};

TEST_F(EngraveCommand, WritesTheLessonScreenAtTheDefaultSize) {
    const ToolRun run =
        engrave({"--data", data, "--lesson", "2", "--routine", "0", "--png", png("scale.png")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    const QImage image(png("scale.png"));
    ASSERT_EQ(image.size(), QSize(1280, 800));
    // The information bar's grey strip, the white score, the board; black margins and the
    // gap between the score and the board.
    EXPECT_FALSE(isBlack(image.pixel(30, 40)));
    EXPECT_EQ(image.pixel(640, 295), qRgb(255, 255, 255)); // between the staves
    EXPECT_FALSE(isBlack(image.pixel(640, 600)));
    EXPECT_TRUE(isBlack(image.pixel(8, 600)));
    EXPECT_TRUE(isBlack(image.pixel(1272, 600)));
    EXPECT_TRUE(isBlack(image.pixel(200, 440)));
}

TEST_F(EngraveCommand, TakesTheWindowSize) {
    const ToolRun run = engrave({"--data", data, "--size", "2560x1600", "--png", png("big.png")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage image(png("big.png"));
    ASSERT_EQ(image.size(), QSize(2560, 1600));
    EXPECT_FALSE(isBlack(image.pixel(1280, 1300)));
    EXPECT_TRUE(isBlack(image.pixel(400, 980)));
}

TEST_F(EngraveCommand, BadArgumentsFailWithAMessageAndNoPicture) {
    const QList<QStringList> cases = {
        {"--data", data},                                           // no --png
        {"--png", png("x.png")},                                    // no --data
        {"--data", data, "--size", "1280", "--png", png("x.png")},  // not WxH
        {"--data", data, "--size", "0x800", "--png", png("x.png")}, // empty window
        {"--data", data, "--lesson", "two", "--png", png("x.png")}, // not a number
        {"--data", data, "--lesson", "99", "--png", png("x.png")},  // no such lesson
        {"--data", dir.filePath("none"), "--png", png("x.png")},    // no data folder
        {"--data", data, "--frobnicate", "--png", png("x.png")},    // unknown option
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const ToolRun run = engrave(args);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.startsWith("velmora-tool engrave: ")) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(png("x.png")));
    }
}

// A copy of the sample pack with the first octave of the first routine replaced.
bool copyWithOctave(const QString& from, const QString& to, const QString& octave) {
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + path.mid(from.size());
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(path, target))
            return false;
    }
    const QString first = to + "/violin/open_strings/quarter_notes.xml";
    QFile file(first);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    const qsizetype at = text.indexOf(QRegularExpression("<octave>[0-9]+</octave>"));
    if (at < 0)
        return false;
    text.replace(at, text.indexOf("</octave>", at) + 9 - at, "<octave>" + octave + "</octave>");
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) > 0;
}

// The first note of the first routine at an octave far off the staff: the screen is engraved
// within 1 GB of address space and 20 s of CPU time (the whole octave once took 12.6 GB and
// aborted, -99999 1.4 GB).
TEST_F(EngraveCommand, AnOctaveFarOffTheStaffEngravesWithinBounds) {
    for (const QString octave : {"2147483647", "-99999"}) {
        SCOPED_TRACE(octave.toStdString());
        const QString data = dir.filePath("data" + octave);
        ASSERT_TRUE(copyWithOctave(QStringLiteral(VELMORA_SAMPLE_DATA), data, octave));
        QProcess process;
        process.setChildProcessModifier([] {
#if !defined(__SANITIZE_ADDRESS__)
            const rlimit memory{1024ul << 20, 1024ul << 20};
            setrlimit(RLIMIT_AS, &memory);
#endif
            const rlimit cpu{20, 20};
            setrlimit(RLIMIT_CPU, &cpu);
        });
        process.start(QStringLiteral(VELMORA_TOOL),
                      {"engrave", "--data", data, "--png", png("far.png")});
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        EXPECT_EQ(QImage(png("far.png")).size(), QSize(1280, 800));
        QFile::remove(png("far.png"));
    }
}

} // namespace
} // namespace velmora
