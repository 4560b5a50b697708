// Parts read an octave above their sound (guitars, bass guitar, double bass): the notes are
// the file's pitches plus its transposition, whatever clef it draws them in, and the routine
// shows them on the instrument's own staff. The fixtures are a notation program's exports of
// its guitar and bass guitar parts (fixtures/README.md).
#include "ImportScores.h"
#include "model/InstrumentVariant.h"

#include <QFile>

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace velmora {
namespace {

const QString fixtures = QStringLiteral(VELMORA_IMPORT_FIXTURES);

Result<ImportedLesson> importAs(const char* variant, const QByteArray& bytes) {
    ScoreImportOptions options;
    options.instrument = InstrumentVariant::find(QString::fromLatin1(variant));
    EXPECT_NE(options.instrument, nullptr) << variant;
    return ScoreImport::importBytes(bytes, QStringLiteral("piece.musicxml"), options);
}

QByteArray fixture(const char* file) {
    QFile f(fixtures + QLatin1Char('/') + QLatin1String(file));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file;
    return f.readAll();
}

// The first clef of the routine's notation part, as "G2-1" (sign, line, octave change).
QString clefOf(const ImportedRoutine& routine) {
    pugi::xml_document doc;
    doc.load_string(routine.xml.toUtf8().constData());
    const pugi::xml_node clef = doc.select_node("//part[1]//clef").node();
    return QString::fromUtf8(clef.child_value("sign")) +
           QString::fromUtf8(clef.child_value("line")) +
           QString::fromUtf8(clef.child_value("clef-octave-change"));
}

// The routine's key signatures in order, as fifths.
QList<int> keysOf(const ImportedRoutine& routine) {
    pugi::xml_document doc;
    doc.load_string(routine.xml.toUtf8().constData());
    QList<int> out;
    for (const pugi::xpath_node& k : doc.select_nodes("//part[1]//key"))
        out << k.node().child("fifths").text().as_int();
    return out;
}

const QStringList kGuitar{"E2/6:0", "A2/5:0", "D3/4:0", "G3/3:0",  "B3/2:0", "E4/1:0",
                          "E2/6:0", "B2/5:2", "E3/4:2", "G#3/3:1", "B3/2:0", "E4/1:0"};
const QStringList kBass{"E1/4:0", "A1/3:0", "D2/2:0", "G2/1:0", "C2/3:3"};

// The same open strings (and, on the guitar, an E major chord) however the program wrote them:
// each case is what the export holds, checked first so that a fixture made anew keeps its
// meaning.
TEST(OctaveClefParts, ExportsImportAtTheirSoundingPitch) {
    struct Case {
        const char* file;
        const char* variant;
        const char* clefOctaveChange; // the export's first clef; "" without one
        const char* octaveChange;     // the export's transposition; "" without one
        const char* firstOctave;      // the export's first note's octave
        QStringList notes;
        const char* routineClef;
    };
    const Case cases[] = {
        // The guitar at sounding pitch in the treble clef with the 8 below.
        {"guitar_8vb.musicxml", "acousticguitar", "-1", "", "2", kGuitar, "G2-1"},
        // Written an octave up in the plain treble clef, with the transposition.
        {"guitar_transposing.musicxml", "acousticguitar", "", "-1", "3", kGuitar, "G2-1"},
        // Written an octave up, the clef with the 8 and the transposition both.
        {"guitar_both.musicxml", "electricguitar", "-1", "-1", "3", kGuitar, "G2-1"},
        // At sounding pitch in the plain treble clef, as a part for another instrument is.
        {"guitar_treble.musicxml", "acousticguitar", "", "", "2", kGuitar, "G2-1"},
        {"bass_guitar.musicxml", "bassguitar", "", "-1", "2", kBass, "F4-1"},
        {"bass_guitar_8vb.musicxml", "bassguitar", "-1", "", "1", kBass, "F4-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray bytes = fixture(c.file);
        pugi::xml_document file;
        ASSERT_TRUE(file.load_buffer(bytes.constData(), std::size_t(bytes.size())));
        const pugi::xml_node attributes = file.select_node("//part/measure/attributes").node();
        EXPECT_STREQ(attributes.child("clef").child_value("clef-octave-change"),
                     c.clefOctaveChange);
        EXPECT_STREQ(attributes.child("transpose").child_value("octave-change"), c.octaveChange);
        EXPECT_STREQ(file.select_node("//note/pitch/octave").node().child_value(), c.firstOctave);

        const auto r = importAs(c.variant, bytes);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        const ImportedRoutine& routine = r.value().routines.front();
        EXPECT_EQ(notesOf(routine), c.notes);
        EXPECT_EQ(clefOf(routine), QLatin1String(c.routineClef));
        EXPECT_EQ(routine.leftOut, QStringList());
        expectPlayable(routine);
    }
}

// Parts written by hand: the transposition read from the part's attributes for its first
// staff, in force from where it is set; the routine on the instrument's staff.
TEST(OctaveClefParts, TheTranspositionAndTheInstrumentsStaff) {
    const QString octaveDown =
        QStringLiteral("<transpose><chromatic>0</chromatic><octave-change>-1</octave-change>"
                       "</transpose>");
    const QString clarinet =
        QStringLiteral("<transpose><diatonic>-1</diatonic><chromatic>-2</chromatic></transpose>");
    const char* kSharp = "<accidental>sharp</accidental>";
    const char* kFlat = "<accidental>flat</accidental>";
    const char* kNatural = "<accidental>natural</accidental>";
    const char* kDoubleSharp = "<accidental>double-sharp</accidental>";
    const char* kTieStart = "<tie type=\"start\"/>";
    const char* kTieStop = "<tie type=\"stop\"/>";
    const QString treble8vb = QStringLiteral("<sign>G</sign><line>2</line>"
                                             "<clef-octave-change>-1</clef-octave-change>");
    struct Case {
        const char* what;
        const char* variant;
        QStringList measures;
        QString attributes; // after the clef in the first measure's attributes
        QString clef;       // replaces the plain treble clef when given
        QStringList notes;
        const char* routineClef;
        const char* leftOut; // part of the list; "" for an empty one
        int writtenFifths = 0;
        int routineFifths = 0;               // the routine's first key
        std::optional<int> laterFifths = {}; // its second measure's, when it changes there
    };
    const Case cases[] = {
        {"the mandolin reads at pitch: a tenor's octave clef becomes the plain treble clef",
         "mandolin",
         {note("G", 3, 2, "half") + note("A", 4, 2, "half")},
         {},
         treble8vb,
         {"G3/4:0", "A4/2:0"},
         "G2",
         ""},
        {"a double bass part without a transposition is at sounding pitch",
         "doublebass",
         {note("E", 2, 4, "whole")},
         {},
         QStringLiteral("<sign>F</sign><line>4</line>"),
         {"E2/2:2"},
         "F4-1",
         ""},
        {"the octave given in semitones alone",
         "acousticguitar",
         {note("E", 3, 4, "whole")},
         QStringLiteral("<transpose><diatonic>-7</diatonic><chromatic>-12</chromatic>"
                        "</transpose>"),
         {},
         {"E2/6:0"},
         "G2-1",
         ""},
        {"a transposition from the second measure on",
         "electricguitar",
         {note("E", 2, 4, "whole"),
          QStringLiteral("<attributes>%1</attributes>").arg(octaveDown) + note("E", 3, 4, "whole")},
         {},
         {},
         {"E2/6:0", "E2/6:0"},
         "G2-1",
         ""},
        {"a transposition of another staff",
         "acousticguitar",
         {note("E", 2, 4, "whole")},
         QStringLiteral("<transpose number=\"2\"><chromatic>0</chromatic>"
                        "<octave-change>-1</octave-change></transpose>"),
         {},
         {"E2/6:0"},
         "G2-1",
         ""},
        {"a B-flat clarinet's part sounds a major second down, its key too, a tie kept",
         "violin",
         {note("D", 5, 1, "quarter") + note("F", 5, 1, "quarter", kSharp, 1) +
              note("B", 4, 1, "quarter", kFlat, -1) + note("C", 5, 1, "quarter", kTieStart),
          note("C", 5, 2, "half", kTieStop) + note("G", 5, 2, "half", kSharp, 1)},
         clarinet,
         {},
         {"C5/2:3", "E5/1:0", "Ab4/3:6", "Bb4/2:1~", "Bb4/2:1~", "F#5/1:2"},
         "G2",
         "",
         0,
         -2},
        {"the clarinet's part in D major sounds in C major",
         "violin",
         {note("E", 5, 1, "quarter") + note("F", 5, 1, "quarter", "", 1) +
          note("C", 5, 1, "quarter", "", 1) + note("C", 5, 1, "quarter", kNatural)},
         clarinet,
         {},
         {"D5/2:5", "E5/1:0", "B4/2:2", "Bb4/2:1"},
         "G2",
         "",
         2,
         0},
        {"an alto saxophone's part in G sounds a major sixth down in B-flat",
         "violin",
         {note("G", 5, 1, "quarter") + note("F", 5, 1, "quarter", "", 1) +
          note("C", 6, 1, "quarter") + note("E", 5, 1, "quarter", kFlat, -1)},
         QStringLiteral("<transpose><diatonic>-5</diatonic><chromatic>-9</chromatic>"
                        "</transpose>"),
         {},
         {"Bb4/2:1", "A4/2:0", "Eb5/2:6", "Gb4/3:4"},
         "G2",
         "",
         1,
         -2},
        {"a horn in F sounds a fifth down, its key in F",
         "violin",
         {note("C", 5, 1, "quarter") + note("B", 4, 1, "quarter") +
          note("F", 5, 1, "quarter", kSharp, 1) + note("B", 4, 1, "quarter", kFlat, -1)},
         QStringLiteral("<transpose><diatonic>-4</diatonic><chromatic>-7</chromatic>"
                        "</transpose>"),
         {},
         {"F4/3:3", "E4/3:2", "B4/2:2", "Eb4/3:1"},
         "G2",
         "",
         0,
         -1},
        {"without the letter steps the semitones are spelled as usual intervals",
         "violin",
         {note("C", 5, 1, "quarter") + note("B", 4, 1, "quarter") +
          note("F", 5, 1, "quarter", kSharp, 1) + note("B", 4, 1, "quarter", kFlat, -1)},
         QStringLiteral("<transpose><chromatic>-7</chromatic></transpose>"),
         {},
         {"F4/3:3", "E4/3:2", "B4/2:2", "Eb4/3:1"},
         "G2",
         "",
         0,
         -1},
        {"an A clarinet's double sharps in E major stay double sharps in C sharp major",
         "violin",
         {note("F", 5, 1, "quarter", kDoubleSharp, 2) + note("G", 5, 1, "quarter", "", 1) +
          note("A", 5, 1, "quarter") + note("D", 5, 1, "quarter", kNatural)},
         QStringLiteral("<transpose><diatonic>-2</diatonic><chromatic>-3</chromatic>"
                        "</transpose>"),
         {},
         {"D##5/1:0", "E#5/1:1", "F#5/1:2", "B4/2:2"},
         "G2",
         "",
         4,
         7},
        {"a D trumpet's double sharp a step up is spelled on the next letter",
         "violin",
         {note("E", 4, 1, "quarter", kDoubleSharp, 2) + note("B", 4, 1, "quarter", kFlat, -1) +
          note("C", 5, 2, "half")},
         QStringLiteral("<transpose><diatonic>1</diatonic><chromatic>2</chromatic></transpose>"),
         {},
         {"G#4/3:6", "C5/2:3", "D5/2:5"},
         "G2",
         "",
         0,
         2},
        {"a clarinet's G flat major sounds in E major, not F flat major",
         "violin",
         {note("G", 5, 1, "quarter", "", -1) + note("C", 5, 1, "quarter", "", -1) +
          note("A", 5, 1, "quarter", "", -1) + note("F", 5, 1, "quarter")},
         clarinet,
         {},
         {"E5/1:0", "A4/2:0", "F#5/1:2", "D#5/2:6"},
         "G2",
         "",
         -6,
         4},
        {"a D trumpet's F sharp major sounds in A flat major, not G sharp major",
         "violin",
         {note("F", 4, 1, "quarter", "", 1) + note("G", 4, 1, "quarter", "", 1) +
          note("B", 4, 2, "half")},
         QStringLiteral("<transpose><diatonic>1</diatonic><chromatic>2</chromatic></transpose>"),
         {},
         {"Ab4/3:6", "Bb4/2:1", "Db5/2:4"},
         "G2",
         "",
         6,
         -4},
        {"a transposition from the second measure: the key changes there",
         "violin",
         {note("D", 5, 4, "whole"),
          QStringLiteral("<attributes>%1</attributes>").arg(clarinet) + note("D", 5, 4, "whole")},
         {},
         {},
         {"D5/2:5", "C5/2:3"},
         "G2",
         "",
         0,
         0,
         -2},
        {"a change from the B-flat to the A clarinet: the notes and the key from there",
         "violin",
         {note("E", 5, 4, "whole"),
          QStringLiteral("<attributes><transpose><diatonic>-2</diatonic><chromatic>-3"
                         "</chromatic></transpose></attributes>") +
              note("E", 5, 4, "whole")},
         clarinet,
         {},
         {"D5/2:5", "C#5/2:4"},
         "G2",
         "",
         0,
         -2,
         3},
        {"a bass clarinet's: the octave and the major second down",
         "cello",
         {note("D", 4, 4, "whole")},
         QStringLiteral("<transpose><diatonic>-1</diatonic><chromatic>-2</chromatic>"
                        "<octave-change>-1</octave-change></transpose>"),
         {},
         {"C3/3:5"},
         "G2",
         "",
         0,
         -2},
        {"a doubling an octave below: the written line plays, the doubling is said",
         "cello",
         {note("D", 4, 4, "whole")},
         QStringLiteral("<transpose><chromatic>0</chromatic><double/></transpose>"),
         {},
         {"D4/1:5"},
         "G2",
         "the doubling an octave below (the notes played once)"},
        {"a doubling an octave above, said as above",
         "violin",
         {note("D", 5, 4, "whole")},
         QStringLiteral("<transpose><chromatic>0</chromatic><double above=\"yes\"/>"
                        "</transpose>"),
         {},
         {"D5/2:5"},
         "G2",
         "the doubling an octave above (the notes played once)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = score(c.measures, c.attributes);
        if (!c.clef.isEmpty())
            bytes.replace("<sign>G</sign><line>2</line>", c.clef.toUtf8());
        bytes.replace("<fifths>0</fifths>",
                      QStringLiteral("<fifths>%1</fifths>").arg(c.writtenFifths).toUtf8());
        const auto r = importAs(c.variant, bytes);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        const ImportedRoutine& routine = r.value().routines.front();
        EXPECT_EQ(notesOf(routine), c.notes);
        EXPECT_EQ(clefOf(routine), QLatin1String(c.routineClef));
        EXPECT_EQ(keysOf(routine).value(0), c.routineFifths);
        if (c.laterFifths) {
            EXPECT_EQ(keysOf(routine).value(1), *c.laterFifths);
        }
        if (*c.leftOut)
            EXPECT_TRUE(routine.leftOut.contains(QLatin1String(c.leftOut)))
                << routine.leftOut.join(QStringLiteral("; ")).toStdString();
        else
            EXPECT_EQ(routine.leftOut, QStringList());
        expectPlayable(routine);
    }
}

} // namespace
} // namespace velmora
