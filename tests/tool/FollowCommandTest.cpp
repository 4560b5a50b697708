// velmora-tool follow as a process: takes of a sample routine synthesised with known onsets
// (their due times from render --events, their pitches from inspect), played in full, with a
// note left out, and at a steady slower pace than written; a routine of double stops played
// with both notes, with either one, and with one left out; other WAV forms; and every error:
// one line on stderr, nothing on stdout.
#include "ProgramRun.h"
#include "RoutineFixture.h"
#include "TakeFolder.h"
#include "routine/NoteNames.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace velmora::testing {
namespace {

const QString kTool = QStringLiteral(VELMORA_TOOL);
const QString kSample = QStringLiteral(VELMORA_SAMPLE_DATA);

QList<QJsonObject> linesOf(const QByteArray& out) {
    QList<QJsonObject> lines;
    for (const QByteArray& line : out.split('\n')) {
        if (!line.isEmpty())
            lines.push_back(QJsonDocument::fromJson(line).object());
    }
    return lines;
}

// The scale of the sample pack (lesson 2, 33 notes), each take written with the onset of
// every note played.
class FollowCommandTest : public TakeFolder {
protected:
    struct Take {
        const char* name;
        int leftOut;   // -1: none
        int last;      // the last note played
        double spread; // the learner's pace against the written one
    };
    // The scale comes back down through every pitch: the take with a note left out stops
    // before that pitch comes again (E4, notes 5 and 10).
    static constexpr Take kTakes[] = {
        {"full.wav", -1, 32, 1.0}, {"gap.wav", 5, 9, 1.0}, {"slow.wav", -1, 32, 2.5}};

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
        for (const Take& take : kTakes) {
            std::vector<PlayedNote> played;
            std::vector<double>& onsets = onsetsOf[take.name];
            onsets.assign(std::size_t(notes.size()), -1.0);
            for (qsizetype k = 0; k < notes.size(); ++k) {
                if (k == take.leftOut || k > take.last || due[std::size_t(k)] < 0)
                    continue;
                const QJsonObject n = notes[k].toObject();
                const auto position =
                    NoteNames::position(n["step"].toString() + n["acc"].toString());
                PlayedNote p;
                p.start = due[std::size_t(k)] * take.spread;
                const double next = k + 1 < notes.size() && due[std::size_t(k + 1)] > 0
                                        ? due[std::size_t(k + 1)] * take.spread
                                        : p.start + 1;
                p.length = next - p.start - 0.06;
                p.hz = keyHz((n["octave"].toInt() + 1) * 12 + position.value_or(0),
                             k % 3 == 1 ? 30.0 : 0.0);
                onsets[std::size_t(k)] = p.start;
                played.push_back(p);
            }
            ASSERT_TRUE(writeTake(take.name, played));
        }
    }

    static QList<QJsonObject> follow(const QStringList& extra, const QString& take) {
        const ProgramRun r =
            runProgram(kTool, QStringList{"follow", "--data", kSample, "--lesson", "2"} + extra +
                                  QStringList{take});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        return linesOf(r.out);
    }

    static inline std::map<std::string, std::vector<double>> onsetsOf;
};

TEST_F(FollowCommandTest, MovesPastEachNoteSoonAfterItsOnset) {
    for (const char* name : {"full.wav", "slow.wav"}) {
        SCOPED_TRACE(name);
        const std::vector<double>& onsets = onsetsOf[name];
        const QList<QJsonObject> lines = follow({}, path(name));
        ASSERT_EQ(lines.size(), 34);
        for (int k = 0; k < 33; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(lines[k].keys(), (QStringList{"advanced_ms", "note"}));
            EXPECT_EQ(lines[k]["note"].toInt(), k);
            const double late = lines[k]["advanced_ms"].toDouble() - onsets[std::size_t(k)] * 1000;
            EXPECT_GE(late, 0);
            EXPECT_LE(late, 100);
        }
        EXPECT_EQ(lines.back(), (QJsonObject{{"done", true}}));
    }
}

TEST_F(FollowCommandTest, WaitsAtALeftOutNote) {
    const QList<QJsonObject> lines = follow({}, path("gap.wav"));
    ASSERT_EQ(lines.size(), 6);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(lines[k]["note"].toInt(), k);
    EXPECT_EQ(lines.back(), (QJsonObject{{"waiting", 5}}));
}

TEST_F(FollowCommandTest, ReferencePitchMovesWhatCountsAsTheNote) {
    // At A4 = 415 the notes played 30 cents sharp of A4 = 440 lie about 131 cents sharp: the
    // follower waits at the first of them.
    const QList<QJsonObject> lines = follow({"--reference", "415"}, path("full.wav"));
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.back(), (QJsonObject{{"waiting", 0}}));
    ASSERT_EQ(follow({"--reference", "446"}, path("full.wav")).back(),
              (QJsonObject{{"done", true}}));
}

TEST_F(FollowCommandTest, OtherWavFormsGiveTheSameMoves) {
    const QList<QJsonObject> plain = follow({}, path("full.wav"));
    const struct {
        const char* name;
        QStringList format;
    } forms[] = {{"stereo24.wav", {"-b", "24", "-c", "2"}},
                 {"float96k.wav", {"-e", "floating-point", "-b", "32", "-r", "96000"}}};
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        const ProgramRun sox = runProgram("sox", QStringList{path("full.wav")} + form.format +
                                                     QStringList{path(form.name)});
        ASSERT_EQ(sox.exitCode, 0) << sox.err.toStdString();
        const QList<QJsonObject> other = follow({}, path(form.name));
        ASSERT_EQ(other.size(), plain.size());
        for (qsizetype k = 0; k + 1 < plain.size(); ++k) {
            EXPECT_EQ(other[k]["note"], plain[k]["note"]);
            EXPECT_NEAR(other[k]["advanced_ms"].toDouble(), plain[k]["advanced_ms"].toDouble(), 20);
        }
        EXPECT_EQ(other.back(), plain.back());
    }
}

TEST_F(FollowCommandTest, ErrorsGoToStderrAlone) {
    QFile text(path("text.wav"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("RIFF this is not audio");
    text.close();
    const ProgramRun slow = runProgram("sox", {path("full.wav"), "-r", "4000", path("4k.wav")});
    ASSERT_EQ(slow.exitCode, 0) << slow.err.toStdString();
    const QStringList routine = {"--data", kSample, "--lesson", "2"};
    const QList<QStringList> cases = {
        routine,
        routine + QStringList{path("missing.wav")},
        routine + QStringList{path("text.wav")},
        routine + QStringList{path("4k.wav")},
        routine + QStringList{"--reference", "414", path("full.wav")},
        routine + QStringList{"--reference", "447", path("full.wav")},
        routine + QStringList{"--reference", "A", path("full.wav")},
        routine + QStringList{"--bpm", "60", path("full.wav")},
        routine + QStringList{"--lesson", "x", path("full.wav")},
        routine + QStringList{path("full.wav"), path("full.wav")},
        QStringList{"--lesson", "2", path("full.wav")},
        QStringList{"--data", kSample, "--lesson", "99", path("full.wav")},
        QStringList{"--data", path("nowhere"), path("full.wav")},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const ProgramRun r = runProgram(kTool, QStringList{"follow"} + args);
        EXPECT_NE(r.exitCode, 0);
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    }
}

// A routine of double stops and single notes at 60 bpm (a second a quarter):
// D4+A4 (half), E4, F#4 | G4+D5 (half), A4, B4 | A4+E5 (whole); notes 0 to 9 in that order.
class FollowDoubleStopTest : public TakeFolder {
protected:
    struct Note {
        int key;
        int chordWith; // the other note of its double stop, -1 for none
    };
    static inline const std::vector<Note> kNotes = {{62, 1}, {69, 0},  {64, -1}, {66, -1}, {67, 5},
                                                    {74, 4}, {69, -1}, {71, -1}, {69, 9},  {76, 8}};
    // Which notes of each double stop the learner plays, and a double stop left out.
    struct Take {
        const char* name;
        bool lower;
        bool upper;
        int leftOut; // the first note of a double stop not played, -1: none
    };
    static constexpr Take kTakes[] = {{"both.wav", true, true, -1},
                                      {"lower.wav", true, false, -1},
                                      {"upper.wav", false, true, -1},
                                      {"gap.wav", true, true, 4}};

    static void SetUpTestSuite() {
        dir = new QTemporaryDir;
        using test::chordNote;
        using test::note;
        test::FixtureNote fSharp = note("F", 4, 1, 3, 4);
        fSharp.alter = 1;
        test::RoutineFixture routine;
        routine.measures = {
            {200,
             {note("D", 4, 2, 3, 0), chordNote(note("A", 4, 2, 2, 0)), note("E", 4, 1, 3, 2),
              fSharp}},
            {200,
             {note("G", 4, 2, 3, 5), chordNote(note("D", 5, 2, 2, 5)), note("A", 4, 1, 2, 0),
              note("B", 4, 1, 2, 2)}},
            {150, {note("A", 4, 4, 2, 0), chordNote(note("E", 5, 4, 1, 0))}},
        };
        QFile content(dir->path() + "/content.xml");
        ASSERT_TRUE(content.open(QIODevice::WriteOnly));
        content.write("<?xml version=\"1.0\"?><content><lesson id=\"t\" name=\"T\"><routine "
                      "id=\"t1\" name=\"Pairs\" file=\"pairs.xml\" bpm=\"60\" runtime=\"10\" "
                      "instrument=\"violin\" fretlimit=\"8\" minimumEasyFret=\"0\"/></lesson>"
                      "</content>");
        content.close();
        QFile file(dir->path() + "/pairs.xml");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(routine.xml()));
        file.close();

        const ProgramRun events = runProgram(kTool, {"render", "--data", dir->path(), "--events"});
        ASSERT_EQ(events.exitCode, 0) << events.err.toStdString();
        due = playNoteTimes(events.out, kNotes.size());
        for (std::size_t k = 0; k < kNotes.size(); ++k)
            ASSERT_GE(due[k], 0.0) << k;
        for (const Take& take : kTakes) {
            std::vector<PlayedNote> played;
            for (std::size_t k = 0; k < kNotes.size(); ++k) {
                const Note& n = kNotes[k];
                if (n.chordWith >= 0 && n.chordWith < int(k))
                    continue; // the double stop's upper note, played with its lower one
                if (int(k) == take.leftOut)
                    continue;
                const std::size_t nextStep = k + (n.chordWith >= 0 ? 2 : 1);
                const double next = nextStep < kNotes.size() ? due[nextStep] : due[k] + 4;
                PlayedNote p;
                p.start = due[k];
                p.length = next - p.start - 0.06;
                p.hz = keyHz(n.key, 10);
                if (n.chordWith >= 0) {
                    const double upper = keyHz(kNotes[std::size_t(n.chordWith)].key, -10);
                    if (take.lower && take.upper)
                        p.secondHz = upper;
                    else if (take.upper)
                        p.hz = upper;
                }
                played.push_back(p);
            }
            ASSERT_TRUE(writeTake(take.name, played));
        }
    }

    static QList<QJsonObject> follow(const QString& take) {
        const ProgramRun r = runProgram(kTool, {"follow", "--data", dir->path(), take});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        return linesOf(r.out);
    }

    static inline std::vector<double> due;
};

TEST_F(FollowDoubleStopTest, OneLinePerNoteOfEachDoubleStopMovedPast) {
    for (const Take& take : kTakes) {
        if (take.leftOut >= 0)
            continue;
        SCOPED_TRACE(take.name);
        const QList<QJsonObject> lines = follow(path(take.name));
        ASSERT_EQ(lines.size(), qsizetype(kNotes.size()) + 1);
        for (std::size_t k = 0; k < kNotes.size(); ++k) {
            SCOPED_TRACE(k);
            const QJsonObject& line = lines[qsizetype(k)];
            EXPECT_EQ(line.keys(), (QStringList{"advanced_ms", "note"}));
            EXPECT_EQ(line["note"].toInt(), int(k));
            const double late = line["advanced_ms"].toDouble() - due[k] * 1000;
            EXPECT_GE(late, 0);
            EXPECT_LE(late, 100);
            // both notes of a double stop are moved past at once
            if (const int other = kNotes[k].chordWith; other >= 0) {
                EXPECT_EQ(line["advanced_ms"], lines[other]["advanced_ms"]);
            }
        }
        EXPECT_EQ(lines.back(), (QJsonObject{{"done", true}}));
    }
}

TEST_F(FollowDoubleStopTest, WaitsAtTheFirstNoteOfADoubleStopLeftOut) {
    const QList<QJsonObject> lines = follow(path("gap.wav"));
    ASSERT_EQ(lines.size(), 5);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(lines[k]["note"].toInt(), k);
    EXPECT_EQ(lines.back(), (QJsonObject{{"waiting", 4}}));
}

} // namespace
} // namespace velmora::testing
