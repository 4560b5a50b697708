// Parts read an octave above their sound (guitars, bass guitar, double bass): the notes are
// the file's pitches plus its transposition, whatever clef it draws them in, and the routine
// shows them on the instrument's own staff. The fixtures are a notation program's exports of
// its guitar and bass guitar parts (fixtures/README.md).
#include "ImportScores.h"
#include "model/InstrumentVariant.h"
#include "routine/RoutineChecker.h"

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

void expectPlayable(const ImportedRoutine& routine) {
    pugi::xml_document doc;
    doc.load_string(routine.xml.toUtf8().constData());
    RoutineOptions own;
    own.fretlimit = QString::number(routine.fretlimit);
    EXPECT_EQ(RoutineChecker::check(doc, own), QStringList());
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
        {"a clarinet's part: the tone within the octave is read as written, and said",
         "violin",
         {note("D", 5, 4, "whole")},
         QStringLiteral("<transpose><diatonic>-1</diatonic><chromatic>-2</chromatic>"
                        "</transpose>"),
         {},
         {"D5/2:5"},
         "G2",
         "a transposition of -2 semitones (the notes read as written)"},
        {"a bass clarinet's: its octave applies, the tone is said",
         "cello",
         {note("D", 4, 4, "whole")},
         QStringLiteral("<transpose><diatonic>-1</diatonic><chromatic>-2</chromatic>"
                        "<octave-change>-1</octave-change></transpose>"),
         {},
         {"D3/2:0"},
         "G2",
         "a transposition of -2 semitones (the notes read as written)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = score(c.measures, c.attributes);
        if (!c.clef.isEmpty())
            bytes.replace("<sign>G</sign><line>2</line>", c.clef.toUtf8());
        const auto r = importAs(c.variant, bytes);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        const ImportedRoutine& routine = r.value().routines.front();
        EXPECT_EQ(notesOf(routine), c.notes);
        EXPECT_EQ(clefOf(routine), QLatin1String(c.routineClef));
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
