// A transposing instrument's part imported and engraved: the staff shows the signs the
// sounding spelling needs against the sounding key (double sharps and flats as spelled).
#include "EntryList.h"
#include "QtPrinters.h"
#include "engraving/ScoreEngraver.h"
#include "engraving/ScoreSymbols.h"
#include "importer/ScoreImport.h"
#include "model/InstrumentVariant.h"
#include "routine/RoutineProcessor.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <vector>

namespace velmora {
namespace {

// A note in 4/4 at one division per quarter; extra after the pitch (its accidental).
QString note(const char* step, int octave, int duration, const char* type, const char* extra = "",
             int alter = 0) {
    return QStringLiteral("<note><pitch><step>%1</step>%2<octave>%3</octave></pitch>"
                          "<duration>%4</duration><voice>1</voice><type>%5</type>%6</note>")
        .arg(QString::fromLatin1(step),
             alter ? QStringLiteral("<alter>%1</alter>").arg(alter) : QString())
        .arg(octave)
        .arg(duration)
        .arg(QString::fromLatin1(type), QString::fromLatin1(extra));
}

// A one-measure part in the written key, under the transposition.
QByteArray transposedScore(const QString& measure, int fifths, const QString& transpose) {
    return QStringLiteral(
               "<?xml version=\"1.0\"?><score-partwise version=\"4.0\"><part-list>"
               "<score-part id=\"P1\"><part-name>Clarinet</part-name></score-part></part-list>"
               "<part id=\"P1\"><measure number=\"1\"><attributes><divisions>1</divisions>"
               "<key><fifths>%1</fifths></key><time><beats>4</beats><beat-type>4</beat-type>"
               "</time><clef><sign>G</sign><line>2</line></clef><transpose>%2</transpose>"
               "</attributes>%3</measure></part></score-partwise>")
        .arg(fifths)
        .arg(transpose, measure)
        .toUtf8();
}

// The signs the staff draws for a transposed part, left to right, by alteration from -2 (a
// double flat) to 2 (a double sharp): the sounding spelling's, against the sounding key.
TEST(TransposingParts, ShowTheirSoundingSigns) {
    const char* kSharp = "<accidental>sharp</accidental>";
    const char* kFlat = "<accidental>flat</accidental>";
    const char* kNatural = "<accidental>natural</accidental>";
    const char* kDoubleSharp = "<accidental>double-sharp</accidental>";
    const char* kDoubleFlat = "<accidental>flat-flat</accidental>";
    struct Case {
        const char* what;
        int writtenFifths;
        const char* transpose; // diatonic, chromatic
        QString measure;
        std::vector<int> signs;
    };
    const Case cases[] = {
        {"B-flat clarinet in C: naturals, flats and a double flat in B-flat major",
         0,
         "<diatonic>-1</diatonic><chromatic>-2</chromatic>",
         note("F", 5, 1, "quarter", kSharp, 1) + note("B", 4, 1, "quarter", kFlat, -1) +
             note("C", 5, 1, "quarter", kSharp, 1) + note("C", 5, 1, "quarter", kFlat, -1),
         {0, -1, 0, -2}},
        {"A clarinet in E: a double sharp and naturals in C sharp major",
         4,
         "<diatonic>-2</diatonic><chromatic>-3</chromatic>",
         note("F", 5, 1, "quarter", kDoubleSharp, 2) + note("G", 5, 1, "quarter", "", 1) +
             note("D", 5, 1, "quarter", kNatural) + note("C", 5, 1, "quarter", kNatural),
         {2, 0, 0}},
        {"D trumpet in C: a double sharp respelled as a sharp, a double flat as a flat",
         0,
         "<diatonic>1</diatonic><chromatic>2</chromatic>",
         note("E", 4, 2, "half", kDoubleSharp, 2) + note("B", 4, 2, "half", kDoubleFlat, -2),
         {1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray bytes =
            transposedScore(c.measure, c.writtenFifths, QString::fromLatin1(c.transpose));
        ScoreImportOptions violin;
        violin.instrument = InstrumentVariant::find(QStringLiteral("violin"));
        const auto r = ScoreImport::importBytes(bytes, QStringLiteral("piece.musicxml"), violin);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        const ImportedRoutine& routine = r.value().routines.front();
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(routine.xml.toUtf8().constData()));
        RoutineOptions options;
        options.fretlimit = QString::number(routine.fretlimit);
        const Result<ProcessedRoutine> processed = RoutineProcessor::process(doc, options, 80);
        ASSERT_TRUE(processed.ok()) << processed.error().toStdString();
        const RoutineScore& s = processed.value().score;
        score::EngraveOptions engrave;
        engrave.stringsNo = s.stringsNo;
        engrave.stringOffset = s.stringOffset;
        score::StemMemory stem;
        const score::ScoreLayout layout = score::ScoreEngraver(engrave).engrave(s.scoreXML, stem);
        std::vector<const score::Glyph*> drawn;
        for (const score::Glyph* g : testing::glyphs(layout.notation, ScoreSymbol::Accidental))
            if (g->entry >= 0)
                drawn.push_back(g);
        std::sort(drawn.begin(), drawn.end(),
                  [](const score::Glyph* a, const score::Glyph* b) { return a->entry < b->entry; });
        std::vector<int> signs;
        for (const score::Glyph* g : drawn)
            signs.push_back(g->picture - 2);
        EXPECT_EQ(signs, c.signs);
    }
}

} // namespace
} // namespace velmora
