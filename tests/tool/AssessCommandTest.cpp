// velmora-tool assess as a process: a take synthesised with known faults against a sample
// routine (its due times from render --events, its pitches from inspect), the routine's own
// rendering, other WAV forms, and every error: one line on stderr, nothing on stdout.
#include "ProgramRun.h"
#include "TakeFolder.h"
#include "routine/NoteNames.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

const QString kTool = QStringLiteral(VELMORA_TOOL);
const QString kSample = QStringLiteral(VELMORA_SAMPLE_DATA);

// The scale of the sample pack (lesson 2), played with faults: note 3 is left out, note 5 is
// 25 cents sharp, note 8 is 70 ms late, note 10 has vibrato.
class AssessCommandTest : public TakeFolder {
protected:
    static void SetUpTestSuite() {
        dir = new QTemporaryDir;
        const QStringList routine = {"--data", kSample, "--lesson", "2"};
        const ProgramRun inspect = runProgram(kTool, QStringList{"inspect"} + routine);
        ASSERT_EQ(inspect.exitCode, 0) << inspect.err.toStdString();
        const QJsonArray notes = QJsonDocument::fromJson(inspect.out).object()["notes"].toArray();
        const ProgramRun events =
            runProgram(kTool, QStringList{"render"} + routine + QStringList{"--events"});
        ASSERT_EQ(events.exitCode, 0) << events.err.toStdString();
        const std::vector<double> due = playNoteTimes(events.out, std::size_t(notes.size()));
        std::vector<PlayedNote> played;
        for (qsizetype k = 0; k < notes.size(); ++k) {
            const QJsonObject n = notes[k].toObject();
            if (k == 3 || due[std::size_t(k)] < 0)
                continue;
            const auto position = NoteNames::position(n["step"].toString() + n["acc"].toString());
            const int key = (n["octave"].toInt() + 1) * 12 + position.value_or(0);
            PlayedNote p;
            p.start = due[std::size_t(k)] + (k == 8 ? 0.070 : 0.0);
            const double next = k + 1 < notes.size() && due[std::size_t(k + 1)] > 0
                                    ? due[std::size_t(k + 1)]
                                    : p.start + 1;
            p.length = next - p.start - 0.06;
            p.hz = keyHz(key, k == 5 ? 25.0 : 0.0);
            if (k == 10) {
                p.vibratoHz = 6;
                p.vibratoCents = 25;
            }
            played.push_back(p);
        }
        ASSERT_TRUE(writeTake("take.wav", played));
    }

    static QJsonObject assess(const QStringList& extra, const QString& take) {
        const ProgramRun r =
            runProgram(kTool, QStringList{"assess", "--data", kSample, "--lesson", "2"} + extra +
                                  QStringList{take});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        return QJsonDocument::fromJson(r.out).object();
    }
};

TEST_F(AssessCommandTest, ReportsEveryNoteWithItsFaults) {
    const QJsonObject a = assess({}, path("take.wav"));
    EXPECT_EQ(a["routine"].toString(), "v0301");
    EXPECT_EQ(a["bpm"].toDouble(), 72);
    EXPECT_EQ(a["reference"].toDouble(), 440);
    const QJsonArray notes = a["notes"].toArray();
    ASSERT_EQ(notes.size(), 33);
    for (qsizetype k = 0; k < notes.size(); ++k) {
        SCOPED_TRACE(k);
        const QJsonObject n = notes[k].toObject();
        EXPECT_EQ(n["note"].toInt(), k);
        EXPECT_EQ(n.keys().size(), 9);
        if (k == 3) {
            EXPECT_FALSE(n["played"].toBool());
            EXPECT_TRUE(n["onset_ms"].isNull());
            EXPECT_TRUE(n["timing_ms"].isNull());
            EXPECT_TRUE(n["cents"].isNull());
            continue;
        }
        ASSERT_TRUE(n["played"].toBool());
        EXPECT_NEAR(n["timing_ms"].toDouble(), k == 8 ? 70 : 0, 20);
        EXPECT_NEAR(n["onset_ms"].toDouble() - n["due_ms"].toDouble(), n["timing_ms"].toDouble(),
                    0.11);
        EXPECT_NEAR(n["cents"].toDouble(), k == 5 ? 25 : 0, 3);
        EXPECT_EQ(n["vibrato_hz"].isNull(), k != 10);
    }
    EXPECT_EQ(notes[0].toObject()["name"].toString(), "G3");
    EXPECT_NEAR(notes[0].toObject()["due_ms"].toDouble(), 833.3, 0.1);
    EXPECT_NEAR(notes[10].toObject()["vibrato_hz"].toDouble(), 6, 0.5);
    EXPECT_NEAR(notes[10].toObject()["vibrato_cents"].toDouble(), 25, 5);
    const QJsonObject s = a["summary"].toObject();
    EXPECT_EQ(s["notes"].toInt(), 33);
    EXPECT_EQ(s["played"].toInt(), 32);
    EXPECT_EQ(s["in_tune"].toInt(), 31);
    EXPECT_EQ(s["on_time"].toInt(), 31);
    EXPECT_LT(s["median_abs_cents"].toDouble(), 3);
    EXPECT_LT(s["median_abs_timing_ms"].toDouble(), 20);
}

TEST_F(AssessCommandTest, OtherWavFormsGiveTheSameNotes) {
    const QJsonObject plain = assess({}, path("take.wav"));
    const struct {
        const char* name;
        QStringList format;
    } forms[] = {{"stereo24.wav", {"-b", "24", "-c", "2"}},
                 {"float96k.wav", {"-e", "floating-point", "-b", "32", "-r", "96000"}},
                 {"u8.wav", {"-b", "8"}}};
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        const ProgramRun sox = runProgram("sox", QStringList{path("take.wav")} + form.format +
                                                     QStringList{path(form.name)});
        ASSERT_EQ(sox.exitCode, 0) << sox.err.toStdString();
        const QJsonObject other = assess({}, path(form.name));
        EXPECT_EQ(other["summary"].toObject()["played"], plain["summary"].toObject()["played"]);
        const QJsonArray a = plain["notes"].toArray(), b = other["notes"].toArray();
        ASSERT_EQ(a.size(), b.size());
        for (qsizetype k = 0; k < a.size(); ++k) {
            if (!a[k].toObject()["played"].toBool())
                continue;
            EXPECT_NEAR(a[k].toObject()["cents"].toDouble(), b[k].toObject()["cents"].toDouble(),
                        1.5);
            EXPECT_NEAR(a[k].toObject()["onset_ms"].toDouble(),
                        b[k].toObject()["onset_ms"].toDouble(), 6);
        }
    }
}

TEST_F(AssessCommandTest, ReferencePitchAndTempo) {
    // At A4 = 442 every note of the take lies about 7.85 cents flat.
    const QJsonObject a = assess({"--reference", "442"}, path("take.wav"));
    EXPECT_EQ(a["reference"].toDouble(), 442);
    EXPECT_NEAR(a["notes"].toArray()[0].toObject()["cents"].toDouble(), -7.85, 1.5);
    // At another tempo the due times move and the take no longer fits.
    const QJsonObject slow = assess({"--bpm", "60"}, path("take.wav"));
    EXPECT_EQ(slow["bpm"].toDouble(), 60);
    EXPECT_NEAR(slow["notes"].toArray()[1].toObject()["due_ms"].toDouble(), 2000, 0.1);
}

TEST_F(AssessCommandTest, TheRoutinesOwnRenderingIsHeardInTune) {
    const ProgramRun r = runProgram(
        kTool, {"render", "--data", kSample, "--lesson", "2", "--wav", path("render.wav")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject a = assess({}, path("render.wav"));
    const QJsonObject s = a["summary"].toObject();
    // the voice's own samples lie a few cents either side of the written notes
    EXPECT_EQ(s["played"].toInt(), 33);
    EXPECT_GE(s["in_tune"].toInt(), 30);
    EXPECT_LT(s["median_abs_cents"].toDouble(), 6);
}

TEST_F(AssessCommandTest, ErrorsGoToStderrAlone) {
    QFile text(path("text.wav"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("RIFF this is not audio");
    text.close();
    const ProgramRun slow = runProgram("sox", {path("take.wav"), "-r", "4000", path("slow.wav")});
    ASSERT_EQ(slow.exitCode, 0) << slow.err.toStdString();
    const QStringList routine = {"--data", kSample, "--lesson", "2"};
    const QList<QStringList> cases = {
        routine,
        routine + QStringList{path("missing.wav")},
        routine + QStringList{path("text.wav")},
        routine + QStringList{path("slow.wav")},
        routine + QStringList{"--reference", "414", path("take.wav")},
        routine + QStringList{"--reference", "447", path("take.wav")},
        routine + QStringList{"--reference", "A", path("take.wav")},
        routine + QStringList{"--bpm", "0", path("take.wav")},
        routine + QStringList{"--lesson", "x", path("take.wav")},
        routine + QStringList{path("take.wav"), path("take.wav")},
        routine + QStringList{"--wav", "x", path("take.wav")},
        QStringList{"--lesson", "2", path("take.wav")},
        QStringList{"--data", kSample, "--lesson", "99", path("take.wav")},
        QStringList{"--data", path("nowhere"), path("take.wav")},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const ProgramRun r = runProgram(kTool, QStringList{"assess"} + args);
        EXPECT_NE(r.exitCode, 0);
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    }
}

} // namespace
} // namespace velmora::testing
