// velmora-tool import on scores exported by a notation program: the report, a routine that
// passes check, and every note of the source at its pitch and onset in what the player reads
// (inspect) and plays (render --events).
#include "routine/NoteNames.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace velmora {
namespace {

const QString tool = QStringLiteral(VELMORA_TOOL);
const QString fixtures = QStringLiteral(VELMORA_IMPORT_FIXTURES);

struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

ToolRun run(const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

// A note as heard: its name in sharp form and its onset in quarter notes from the start.
struct Heard {
    QString name;
    double onset = 0;
    bool operator==(const Heard& o) const {
        return name == o.name && std::abs(onset - o.onset) < 1e-6;
    }
};

std::ostream& operator<<(std::ostream& os, const Heard& h) {
    return os << h.name.toStdString() << "@" << h.onset;
}

// The source's first voice read on its own: the pitched notes in the given measure order
// (1-based positions), onsets counted from the measures' lengths.
std::vector<Heard> sourceNotes(const QString& file, std::vector<int> order = {}) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_file(file.toStdString().c_str())) << file.toStdString();
    pugi::xml_node part;
    for (pugi::xml_node sp : doc.child("score-partwise").child("part-list").children("score-part"))
        if (QString::fromUtf8(sp.child_value("part-name")).contains(QLatin1String("Violin")))
            part = doc.child("score-partwise")
                       .find_child_by_attribute("part", "id", sp.attribute("id").value());
    if (!part)
        part = doc.child("score-partwise").child("part");
    struct Measure {
        double length = 0;
        std::vector<Heard> notes; // onsets within the measure
    };
    std::vector<Measure> measures;
    double divisions = 1;
    for (pugi::xml_node m : part.children("measure")) {
        Measure measure;
        double cursor = 0, last = 0;
        for (pugi::xml_node c : m.children()) {
            const std::string name = c.name();
            if (name == "attributes" && c.child("divisions"))
                divisions = c.child("divisions").text().as_double();
            if (name == "backup")
                cursor -= c.child("duration").text().as_double() / divisions;
            if (name == "forward")
                cursor += c.child("duration").text().as_double() / divisions;
            if (name != "note" || c.child("grace"))
                continue;
            const double d = c.child("duration").text().as_double() / divisions;
            const double onset = c.child("chord") ? last : cursor;
            if (!c.child("chord")) {
                last = cursor;
                cursor += d;
            }
            measure.length = std::max(measure.length, cursor);
            const std::string voice = c.child_value("voice");
            if (!c.child("pitch") || (!voice.empty() && voice != "1"))
                continue;
            const pugi::xml_node p = c.child("pitch");
            const QString written = NoteNames::noteAlter(QString::fromUtf8(p.child_value("step")),
                                                         p.child("octave").text().as_int(),
                                                         p.child("alter").text().as_int());
            measure.notes.push_back({NoteNames::sharpForm(written), onset});
        }
        measures.push_back(measure);
    }
    if (order.empty())
        for (std::size_t i = 1; i <= measures.size(); ++i)
            order.push_back(int(i));
    std::vector<Heard> out;
    double start = 0;
    for (int i : order) {
        const Measure& m = measures[std::size_t(i - 1)];
        for (const Heard& h : m.notes)
            out.push_back({h.name, start + h.onset});
        start += m.length;
    }
    return out;
}

// A data folder with one lesson holding the routine as the editor would list it.
QString dataFolder(const QTemporaryDir& dir, const QString& routine, const QJsonObject& report) {
    const QString root = dir.path() + QStringLiteral("/data");
    QDir().mkpath(root + QStringLiteral("/violin/imported"));
    QFile::copy(routine, root + QStringLiteral("/violin/imported/r.xml"));
    QFile content(root + QStringLiteral("/content.xml"));
    EXPECT_TRUE(content.open(QIODevice::WriteOnly));
    content.write(QStringLiteral("<?xml version=\"1.0\"?><content><lesson id=\"i1\" name=\"L\">"
                                 "<routine id=\"r1\" name=\"R\" file=\"violin/imported/r.xml\" "
                                 "bpm=\"%1\" runtime=\"%2\" instrument=\"violin\" fretlimit=\"%3\" "
                                 "minimumEasyFret=\"0\"/></lesson></content>")
                      .arg(report["bpm"].toInt())
                      .arg(report["runtime"].toInt())
                      .arg(report["fretlimit"].toInt())
                      .toUtf8());
    return root;
}

// The notes the player reads (inspect), with their onsets, and the whole report.
struct Inspected {
    std::vector<Heard> notes;
    std::vector<double> onsets; // per entry of the note list, rests included
    QJsonObject json;
};

Inspected inspect(const QString& data) {
    const ToolRun r = run({"inspect", "--data", data});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    Inspected out;
    out.json = QJsonDocument::fromJson(r.out).object();
    double at = 0, last = 0;
    int group = 0;
    for (const QJsonValue& v : out.json["notes"].toArray()) {
        const QJsonObject n = v.toObject();
        const int chord = n["chordIndex"].toInt();
        double onset = at;
        if (chord > 0 && chord == group) {
            onset = last;
        } else {
            last = at;
            at += n["duration"].toDouble();
        }
        group = chord;
        out.onsets.push_back(onset);
        if (!n["step"].toString().isEmpty())
            out.notes.push_back(
                {n["step"].toString() + n["acc"].toString() + QString::number(n["octave"].toInt()),
                 onset});
    }
    for (Heard& h : out.notes)
        h.name = NoteNames::sharpForm(h.name);
    return out;
}

TEST(ImportTool, EveryFixtureKeepsItsNotesPitchesAndOnsetsAndPassesCheck) {
    struct Case {
        const char* file;
        std::vector<int> order; // the measures as a player plays them
        const char* part;
        int measures, notes, chords, bpm, fretlimit;
    };
    const Case cases[] = {
        {"pickup_ties.musicxml", {}, "P1", 6, 12, 0, 80, 8},
        {"six_eight.musicxml", {}, "P1", 4, 18, 0, 96, 8},
        {"double_stops.musicxml", {}, "P1", 2, 12, 6, 90, 8},
        {"triplets.musicxml", {}, "P1", 3, 11, 0, 72, 8},
        {"repeats.musicxml", {1, 2, 3, 4, 2, 5, 6}, "P1", 7, 12, 0, 90, 8},
        {"compressed.mxl", {}, "P1", 6, 12, 0, 80, 8},
        {"two_parts.musicxml", {}, "P2", 2, 4, 0, 90, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QTemporaryDir dir;
        const QString out = dir.path() + QStringLiteral("/routine.xml");
        const ToolRun r = run({"import", fixtures + '/' + c.file, "--out", out});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.err.isEmpty());
        const QJsonObject report = QJsonDocument::fromJson(r.out).object();
        for (const char* key :
             {"title", "part", "measures", "notes", "chords", "bpm", "fretlimit", "leftOut"})
            EXPECT_TRUE(report.contains(QLatin1String(key))) << key;
        EXPECT_EQ(report["part"].toString(), QLatin1String(c.part));
        EXPECT_EQ(report["measures"].toInt(), c.measures);
        EXPECT_EQ(report["notes"].toInt(), c.notes);
        EXPECT_EQ(report["chords"].toInt(), c.chords);
        EXPECT_EQ(report["bpm"].toInt(), c.bpm);
        EXPECT_EQ(report["fretlimit"].toInt(), c.fretlimit);

        const QString data = dataFolder(dir, out, report);
        const ToolRun check = run({"check", data});
        EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();

        const QString source = QString::fromLatin1(c.file) == QLatin1String("compressed.mxl")
                                   ? fixtures + QStringLiteral("/pickup_ties.musicxml")
                                   : fixtures + '/' + c.file;
        const std::vector<Heard> expected = sourceNotes(source, c.order);
        ASSERT_EQ(int(expected.size()), c.notes);
        const Inspected got = inspect(data);
        EXPECT_EQ(got.notes, expected);
        EXPECT_EQ(got.json["duration"].toInt(), report["runtime"].toInt());
        // Every string and fret sounds the written pitch (check also says so), lowest first.
        for (const QJsonValue& v : got.json["notes"].toArray()) {
            const QJsonObject n = v.toObject();
            if (n["step"].toString().isEmpty())
                continue;
            EXPECT_GE(n["string"].toInt(), 1);
            EXPECT_LT(n["fret"].toInt(), c.fretlimit);
        }
    }
}

// A B-flat clarinet's part in D major (the notation program's export): the player reads and
// plays its sounding notes a major second lower, in C major, the tie over the bar line kept.
TEST(ImportTool, ATransposingPartPlaysAtItsSoundingPitch) {
    QTemporaryDir dir;
    const QString out = dir.path() + QStringLiteral("/routine.xml");
    const QString file = fixtures + QStringLiteral("/clarinet.musicxml");
    const ToolRun r = run({"import", file, "--out", out});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject report = QJsonDocument::fromJson(r.out).object();
    EXPECT_EQ(report["leftOut"].toArray(), QJsonArray());
    const QString data = dataFolder(dir, out, report);
    const ToolRun check = run({"check", data});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();

    // The export as written, then as heard.
    const std::vector<Heard> written{{"D5", 0}, {"F#5", 1}, {"A5", 2}, {"C5", 3},
                                     {"C5", 4}, {"G#5", 5}, {"E5", 6}};
    EXPECT_EQ(sourceNotes(file), written);
    const std::vector<Heard> sounding{{"C5", 0},  {"E5", 1},  {"G5", 2}, {"A#4", 3},
                                      {"A#4", 4}, {"F#5", 5}, {"D5", 6}};
    EXPECT_EQ(inspect(data).notes, sounding);

    pugi::xml_document routine;
    ASSERT_TRUE(routine.load_file(out.toStdString().c_str()));
    EXPECT_STREQ(routine.select_node("//part[1]//key/fifths").node().child_value(), "0");
    EXPECT_EQ(routine.select_nodes("//part[1]//note[tie]").size(), 2U);
}

TEST(ImportTool, WhatIsPlayedStartsWhereTheSourceSaysAtTheStoredTempo) {
    QTemporaryDir dir;
    const QString out = dir.path() + QStringLiteral("/routine.xml");
    const ToolRun r = run({"import", fixtures + QStringLiteral("/repeats.musicxml"), "--out", out});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject report = QJsonDocument::fromJson(r.out).object();
    const QString data = dataFolder(dir, out, report);
    const Inspected got = inspect(data);
    const ToolRun render =
        run({"render", "--data", data, "--events", "--wav", dir.path() + QStringLiteral("/o.wav")});
    ASSERT_EQ(render.exitCode, 0) << render.err.toStdString();
    const double quarter = 60.0 / report["bpm"].toInt();
    int heard = 0;
    for (const QByteArray& line : render.out.split('\n')) {
        const QJsonObject e = QJsonDocument::fromJson(line).object();
        if (e["event"].toString() != QLatin1String("PLAY_NOTE"))
            continue;
        const int k = e["note"].toInt();
        ASSERT_LT(k, int(got.onsets.size()));
        // After the sequence's leading quarter rest, within one audio block.
        EXPECT_NEAR(e["t"].toDouble(), (1 + got.onsets[std::size_t(k)]) * quarter, 0.006) << k;
        ++heard;
    }
    EXPECT_EQ(heard, 12);
}

TEST(ImportTool, ThePartAndTheNameCanBeChosen) {
    QTemporaryDir dir;
    const QString out = dir.path() + QStringLiteral("/routine.xml");
    const ToolRun r = run({"import", fixtures + QStringLiteral("/two_parts.musicxml"), "--part",
                           "1", "--lesson-name", "Flute line", "--out", out});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject report = QJsonDocument::fromJson(r.out).object();
    EXPECT_EQ(report["part"].toString(), QStringLiteral("P1"));
    EXPECT_EQ(report["title"].toString(), QStringLiteral("Duet"));
    EXPECT_EQ(report["name"].toString(), QStringLiteral("Flute line"));
    EXPECT_EQ(report["fretlimit"].toInt(), 9); // C6 is the 8th semitone on the E string
}

TEST(ImportTool, AFileThatCannotBeImportedGivesOneLineAndWritesNothing) {
    QTemporaryDir dir;
    QFile text(dir.path() + QStringLiteral("/notes.musicxml"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("These are not notes.\n");
    text.close();
    struct Case {
        QString file;
        QStringList extra;
        const char* says;
    };
    const Case cases[] = {
        {fixtures + QStringLiteral("/out_of_range.musicxml"),
         {},
         "out_of_range.musicxml: measure 2, beat 2: E3 is below the violin's open G string (G3)"},
        {text.fileName(), {}, "notes.musicxml is not a MusicXML score (not XML)"},
        {fixtures + QStringLiteral("/two_parts.musicxml"),
         {"--part", "P7"},
         "the score has no part \"P7\""},
        {dir.path() + QStringLiteral("/gone.mxl"), {}, "gone.mxl does not exist"},
        {dir.path() + QStringLiteral("/zero.musicxml"), {}, "zero.musicxml is not a regular file"},
    };
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), dir.path() + "/zero.musicxml"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const QString out = dir.path() + QStringLiteral("/routine.xml");
        const ToolRun r = run(QStringList{"import", c.file} + c.extra + QStringList{"--out", out});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_EQ(r.err.count('\n'), 1);
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }
}

} // namespace
} // namespace velmora
