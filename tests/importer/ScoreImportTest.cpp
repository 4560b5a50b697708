// The converter in process, on small hand-written scores: what it leaves out, the fret limit,
// unplayable notes and chords, tempo marks, values split into tied pieces, compressed files.
#include "importer/ScoreImport.h"

#include "ImportScores.h"
#include "platform/testing/ZipBuilder.h"
#include "routine/RoutineChecker.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace velmora {
namespace {

TEST(ScoreImport, LeavesOutWhatARoutineCannotCarryAndSaysSo) {
    const QString measure =
        QStringLiteral("<direction><direction-type><dynamics><p/></dynamics></direction-type>"
                       "</direction><direction><direction-type><words>D.S. al Coda</words>"
                       "</direction-type></direction>") +
        QStringLiteral("<note><grace/><pitch><step>B</step><octave>4</octave></pitch>"
                       "<voice>1</voice><type>eighth</type></note>") +
        note("A", 4, 2, "half")
            .replace("</type>", "</type><lyric><text>la</text></lyric>"
                                "<notations><articulations><staccato/>"
                                "</articulations><slur type=\"start\"/>"
                                "</notations>") +
        note("B", 4, 2, "half") + QStringLiteral("<backup><duration>4</duration></backup>") +
        note("D", 4, 4, "whole").replace("<voice>1</voice>", "<voice>2</voice>");
    const auto r = convert(score({measure}));
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(r.value().leftOut,
              (QStringList{"1 notes of other voices", "1 grace notes", "lyrics", "dynamics",
                           "articulations", "slurs", "D.S./coda jumps"}));
    EXPECT_EQ(notesOf(r.value()), (QStringList{"A4/2:0", "B4/2:2"}));
}

TEST(ScoreImport, GapsInTheFirstVoiceBecomeRestsSoOnsetsStay) {
    const QString measure = note("A", 4, 1, "quarter") +
                            QStringLiteral("<forward><duration>2</duration></forward>") +
                            note("B", 4, 1, "quarter");
    const auto r = convert(score({measure}));
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    // Units of 32 per quarter note; a rest for each of beats 2 and 3, as the metre shows them.
    EXPECT_EQ(notesOf(r.value()), (QStringList{"A4/2:0", "r32", "r32", "B4/2:2"}));
}

TEST(ScoreImport, TheFretLimitFitsThePieceAndChordsMayNeedMore) {
    struct Case {
        const char* name;
        QString music;
        int fretlimit;
        QStringList notes;
    };
    const Case cases[] = {
        {"first position",
         note("G", 3, 2, "half") + note("B", 5, 2, "half"),
         8,
         {"G3/4:0", "B5/1:7"}},
        {"up to E7", note("E", 7, 4, "whole"), 25, {"E7/1:24"}},
        {"a chord beyond its top note's reach",
         note("G", 5, 4, "whole", "", 1) + note("C", 6, 4, "whole", "<chord/>"),
         12,
         {"G#5/2:11", "C6/1:8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = convert(score({c.music}));
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(r.value().fretlimit, c.fretlimit);
        EXPECT_EQ(notesOf(r.value()), c.notes);
        expectPlayable(r.value());
    }
}

TEST(ScoreImport, UnplayableNotesFailByMeasureAndBeat) {
    struct Case {
        const char* name;
        QStringList measures;
        const char* error;
    };
    const Case cases[] = {
        {"below G3",
         {note("A", 4, 4, "whole"), note("G", 3, 2, "half") + note("F", 3, 2, "half", "", 1)},
         "measure 2, beat 3: F#3 is below the violin's open G string (G3)"},
        {"above E7",
         {note("A", 4, 1, "quarter") + note("F", 7, 3, "half", "<dot/>")},
         "measure 1, beat 2: F7 is above the end of the fingerboard (E7)"},
        {"a double stop on one string",
         {note("G", 3, 4, "whole") + note("A", 3, 4, "whole", "<chord/>")},
         "measure 1, beat 1: the double stop G3 + A3 cannot be played on the violin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = convert(score(c.measures));
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error(), QStringLiteral("piece.musicxml: ") + QString::fromLatin1(c.error));
    }
}

TEST(ScoreImport, TheTempoComesFromTheFirstMark) {
    auto direction = [](const QString& inside) {
        return QStringLiteral("<direction><direction-type>%1</direction-type></direction>")
            .arg(inside);
    };
    struct Case {
        const char* name;
        QString marks;
        int bpm;
        bool noted;
    };
    const Case cases[] = {
        {"none", QString(), 90, false},
        {"a dotted quarter metronome mark",
         direction("<metronome><beat-unit>quarter</beat-unit><beat-unit-dot/>"
                   "<per-minute>60</per-minute></metronome>"),
         90, false},
        {"the sound's tempo before the mark",
         QStringLiteral("<direction><direction-type><metronome><beat-unit>half</beat-unit>"
                        "<per-minute>30</per-minute></metronome></direction-type>"
                        "<sound tempo=\"66\"/></direction>"),
         66, false},
        {"beyond the tempo steps", QStringLiteral("<sound tempo=\"240\"/>"), 200, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = convert(score({c.marks + note("A", 4, 4, "whole")}));
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(r.value().bpm, c.bpm);
        EXPECT_EQ(r.value().leftOut.contains("the tempo of 240 bpm (played at 200)"), c.noted);
    }
}

TEST(ScoreImport, ValuesThePlayerCannotTimeBecomeTiedPieces) {
    // A double-dotted half (3.5 quarters) and an eighth, at two divisions per quarter.
    const QByteArray bytes =
        score({note("A", 4, 7, "half", "<dot/><dot/>") + note("B", 4, 1, "eighth")})
            .replace("<divisions>1</divisions>", "<divisions>2</divisions>");
    const auto r = convert(bytes);
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(notesOf(r.value()), (QStringList{"A4/2:0~", "A4/2:0~", "B4/2:2"}));
    pugi::xml_document doc;
    doc.load_string(r.value().xml.toUtf8().constData());
    RoutineOptions own;
    own.fretlimit = QStringLiteral("8");
    EXPECT_EQ(RoutineChecker::check(doc, own), QStringList());
    // The pieces: a dotted half and a quarter, tied; the eighth where it was.
    const auto durations = doc.select_nodes("/score-partwise/part[1]/measure/note/duration");
    ASSERT_EQ(durations.size(), 3u);
    EXPECT_EQ(durations[0].node().text().as_int() + durations[1].node().text().as_int(), 7 * 16);
}

TEST(ScoreImport, KeyAndTimeChangesOpenTheirMeasureWithRoomForThem) {
    const QString change =
        QStringLiteral("<attributes><key><fifths>3</fifths></key><time><beats>3</beats>"
                       "<beat-type>4</beat-type></time></attributes>");
    const auto r =
        convert(score({note("A", 4, 4, "whole"), change + note("A", 4, 3, "half", "<dot/>")}));
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    pugi::xml_document doc;
    doc.load_string(r.value().xml.toUtf8().constData());
    const pugi::xml_node second = doc.select_node("/score-partwise/part[1]/measure[2]").node();
    EXPECT_EQ(second.child("attributes").child("key").child("fifths").text().as_int(), 3);
    EXPECT_STREQ(second.child("attributes").child("clef").child_value("sign"), "G");
    EXPECT_EQ(second.child("attributes").child("time").child("beats").text().as_int(), 3);
    // Key (three sharps from 36) and time before the first note, as in a first measure.
    EXPECT_EQ(second.child("note").attribute("default-x").as_int(), 36 + 30 + 16 + 14 + 16);
    EXPECT_EQ(doc.select_node("/score-partwise/part[1]/measure[1]/note")
                  .node()
                  .attribute("default-x")
                  .as_int(),
              34 + 16 + 14 + 16);
}

TEST(ScoreImport, FilesThatAreNoPartwiseScoreOrNoArchiveAreRefused) {
    ZipBuilder noContainer;
    noContainer.addFile("score.xml", score({note("A", 4, 4, "whole")}));
    ZipBuilder container;
    container.addFile("META-INF/container.xml",
                      "<container><rootfiles><rootfile full-path=\"inner/s.musicxml\"/></rootfiles>"
                      "</container>");
    container.addFile("inner/s.musicxml", score({note("A", 4, 4, "whole")}));
    ZipBuilder elsewhere;
    elsewhere.addFile("META-INF/container.xml",
                      "<container><rootfiles><rootfile full-path=\"gone.musicxml\"/></rootfiles>"
                      "</container>");
    struct Case {
        QByteArray bytes;
        const char* file;
        const char* error; // empty: it imports
    };
    const Case cases[] = {
        {"<score-timewise version=\"3.0\"/>", "t.xml", "t.xml is a timewise MusicXML score"},
        {"<html><body/></html>", "page.xml", "page.xml is not a MusicXML score"},
        {noContainer.build(), "a.mxl", "a.mxl: the .mxl archive has no META-INF/container.xml"},
        {"PK\x03\x04 broken", "b.mxl", "b.mxl: it is not a readable .mxl archive"},
        {elsewhere.build(), "c.mxl", "c.mxl: the .mxl archive has no gone.musicxml"},
        {container.build(), "good.mxl", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto r = convert(c.bytes, QString::fromLatin1(c.file));
        if (*c.error) {
            ASSERT_FALSE(r.ok());
            EXPECT_TRUE(r.error().startsWith(QString::fromLatin1(c.error)))
                << r.error().toStdString();
        } else {
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
            EXPECT_EQ(r.value().title, QStringLiteral("good")); // no title: the file's name
        }
    }
}

} // namespace
} // namespace velmora
