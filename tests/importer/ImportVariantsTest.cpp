// The importer for each program: the instrument's range, its tablature tuning and part names,
// the part it prefers, the double bass's transposed part and the fretted instruments' chords.
#include "ImportScores.h"
#include "model/InstrumentVariant.h"
#include "routine/RoutineChecker.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace velmora {
namespace {

Result<ImportedLesson> importAs(const char* variant, const QByteArray& bytes) {
    ScoreImportOptions options;
    options.instrument = InstrumentVariant::find(QString::fromLatin1(variant));
    EXPECT_NE(options.instrument, nullptr) << variant;
    return ScoreImport::importBytes(bytes, QStringLiteral("piece.musicxml"), options);
}

TEST(ImportVariants, EachInstrumentsRangeAndStrings) {
    struct Case {
        const char* variant;
        QString music;
        QStringList notes;      // name/string:fret; empty: refused
        const char* refusal;    // part of the message when refused
        const char* tuningLine; // the tablature's lowest string
    };
    const Case cases[] = {
        {"viola",
         note("C", 3, 2, "half") + note("A", 6, 2, "half"),
         {"C3/4:0", "A6/1:24"},
         "",
         "C3"},
        {"viola", note("B", 2, 4, "whole"), {}, "below the viola's open C string (C3)", "C3"},
        {"cello",
         note("C", 2, 2, "half") + note("E", 3, 2, "half"),
         {"C2/4:0", "E3/2:2"},
         "",
         "C2"},
        {"cello",
         note("A", 5, 2, "half") + note("B", 5, 2, "half"),
         {},
         "above the end of the "
         "fingerboard (A5)",
         "C2"},
        {"fiddle", note("G", 3, 4, "whole"), {"G3/4:0"}, "", "G3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.variant) + " " + c.music.toStdString());
        const auto r = importAs(c.variant, score({c.music}));
        if (c.notes.isEmpty()) {
            ASSERT_FALSE(r.ok());
            EXPECT_TRUE(r.error().contains(QLatin1String(c.refusal))) << r.error().toStdString();
            continue;
        }
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        const ImportedRoutine& routine = r.value().routines.front();
        EXPECT_EQ(notesOf(routine), c.notes);
        pugi::xml_document doc;
        doc.load_string(routine.xml.toUtf8().constData());
        const pugi::xml_node lowest = doc.select_node("//part[2]//staff-tuning[@line='1']").node();
        EXPECT_EQ(QString::fromUtf8(lowest.child_value("tuning-step")) +
                      QString::fromUtf8(lowest.child_value("tuning-octave")),
                  QLatin1String(c.tuningLine));
        const InstrumentVariant& v = *InstrumentVariant::find(QString::fromLatin1(c.variant));
        EXPECT_EQ(QString::fromUtf8(
                      doc.select_node("//score-part[@id='P1']/part-name").node().child_value()),
                  QLatin1String(v.title));
        RoutineOptions own;
        own.fretlimit = QString::number(routine.fretlimit);
        EXPECT_EQ(RoutineChecker::check(doc, own), QStringList());
    }
}

// A bass part writes its notes an octave above the sound (its transposition): the open E
// string is written E2. The routine plays E1 and keeps the written place with the clef's
// octave change.
TEST(ImportVariants, TheDoubleBassSoundsAnOctaveBelowItsPart) {
    const QString octaveDown =
        QStringLiteral("<transpose><chromatic>0</chromatic><octave-change>-1</octave-change>"
                       "</transpose>");
    auto bassPart = [&octaveDown](const QString& music) {
        return score({music}, octaveDown)
            .replace("<sign>G</sign><line>2</line>", "<sign>F</sign><line>4</line>");
    };
    const auto r =
        importAs("doublebass", bassPart(note("E", 2, 2, "half") + note("G", 3, 2, "half")));
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    const ImportedRoutine& routine = r.value().routines.front();
    EXPECT_EQ(notesOf(routine), (QStringList{"E1/4:0", "G2/1:0"}));
    pugi::xml_document doc;
    doc.load_string(routine.xml.toUtf8().constData());
    const pugi::xml_node clef = doc.select_node("//part[1]//clef").node();
    EXPECT_STREQ(clef.child_value("sign"), "F");
    EXPECT_STREQ(clef.child_value("clef-octave-change"), "-1");
    // Below the written E2 (sounding E1) nothing fits.
    const auto low = importAs("doublebass", bassPart(note("D", 2, 4, "whole")));
    ASSERT_FALSE(low.ok());
    EXPECT_TRUE(low.error().contains(QLatin1String("double bass's open E string (E1)")))
        << low.error().toStdString();
}

// A fretted instrument takes chords of up to one note per string, each placed by the player's
// search within the span; the bowed ones keep to double stops on neighbouring strings.
TEST(ImportVariants, FrettedInstrumentsTakeChordsUpToTheirStringCount) {
    auto chord = [](const std::vector<std::pair<const char*, int>>& notes, int alterOn = -1) {
        QString music;
        for (std::size_t k = 0; k < notes.size(); ++k)
            music += note(notes[k].first, notes[k].second, 4, "whole", k ? "<chord/>" : "",
                          int(k) == alterOn ? 1 : 0);
        return music;
    };
    struct Case {
        const char* variant;
        QString music;
        QStringList notes;   // empty: refused
        const char* refusal; // part of the message when refused
    };
    const Case cases[] = {
        // E major on six strings, at sounding pitch.
        {"acousticguitar",
         chord({{"E", 2}, {"B", 2}, {"E", 3}, {"G", 3}, {"B", 3}, {"E", 4}}, 3),
         {"E2/6:0", "B2/5:2", "E3/4:2", "G#3/3:1", "B3/2:0", "E4/1:0"},
         ""},
        // C major on the ukulele's re-entrant strings, at pitch.
        {"ukulele",
         chord({{"C", 4}, {"E", 4}, {"G", 4}, {"C", 5}}),
         {"C4/3:0", "E4/2:0", "G4/4:0", "C5/1:3"},
         ""},
        {"ukulele", note("B", 3, 4, "whole"), {}, "below the ukulele's open C string (C4)"},
        {"acousticguitar",
         chord({{"E", 2}, {"G", 2}, {"B", 2}, {"E", 3}, {"G", 3}, {"B", 3}, {"E", 4}}),
         {},
         "more notes than the acoustic guitar has strings (6)"},
        // E2 and F2 lie on the low E string alone.
        {"electricguitar", chord({{"E", 2}, {"F", 2}}), {}, "cannot be fingered on the electric"},
        // A bowed instrument keeps to its double stops on neighbouring strings.
        {"violin", chord({{"G", 3}, {"G", 3}}), {}, "the double stop G3 + G3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.variant) + " " + c.music.toStdString());
        const auto r = importAs(c.variant, score({c.music}));
        if (c.notes.isEmpty()) {
            ASSERT_FALSE(r.ok());
            EXPECT_TRUE(r.error().contains(QLatin1String(c.refusal))) << r.error().toStdString();
            continue;
        }
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        const ImportedRoutine& routine = r.value().routines.front();
        EXPECT_EQ(notesOf(routine), c.notes);
        expectPlayable(routine);
    }
}

// Without a part named, each program takes its own instrument's part of a string quartet.
TEST(ImportVariants, EachProgramTakesItsInstrumentsPart) {
    const QString music = note("A", 3, 4, "whole");
    QString xml =
        QStringLiteral("<?xml version=\"1.0\"?><score-partwise version=\"4.0\"><part-list>");
    const QStringList names{"Violin I", "Viola", "Violoncello", "Contrabass"};
    for (int p = 0; p < names.size(); ++p)
        xml += QStringLiteral("<score-part id=\"P%1\"><part-name>%2</part-name></score-part>")
                   .arg(p + 1)
                   .arg(names[p]);
    xml += QStringLiteral("</part-list>");
    for (int p = 0; p < names.size(); ++p)
        xml += QStringLiteral("<part id=\"P%1\"><measure number=\"1\"><attributes><divisions>1"
                              "</divisions><time><beats>4</beats><beat-type>4</beat-type></time>"
                              "</attributes>%2</measure></part>")
                   .arg(p + 1)
                   .arg(music);
    xml += QStringLiteral("</score-partwise>");
    const struct {
        const char* variant;
        const char* part;
    } cases[] = {
        {"violin", "P1"}, {"fiddle", "P1"}, {"viola", "P2"}, {"cello", "P3"}, {"doublebass", "P4"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        const auto r = importAs(c.variant, xml.toUtf8());
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(r.value().routines.front().partId, QLatin1String(c.part));
    }
}

} // namespace
} // namespace velmora
