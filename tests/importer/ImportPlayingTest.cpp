// What the importer makes of music as a violinist plays it: double stops where a hand stops
// them, chords of three and four notes split, cue notes and later voices, unended ties.
#include "ImportScores.h"

#include <cmath>

namespace velmora {
namespace {

// The notation notes as "A4 16" (name and duration; "r" for a rest, "+" before a chord
// member, "~" after a tie start).
QStringList timeline(const ImportedRoutine& r) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(r.xml.toUtf8().constData()));
    QStringList out;
    for (const pugi::xpath_node& x : doc.select_nodes("/score-partwise/part[1]/measure/note")) {
        const pugi::xml_node n = x.node();
        const pugi::xml_node p = n.child("pitch");
        QString name = n.child("rest") ? QStringLiteral("r")
                                       : QStringLiteral("%1%2%3")
                                             .arg(QString::fromUtf8(p.child_value("step")))
                                             .arg(p.child("alter").text().as_int() == 1 ? "#" : "")
                                             .arg(p.child("octave").text().as_int());
        if (n.child("chord"))
            name.prepend(QLatin1Char('+'));
        bool tied = false;
        for (pugi::xml_node t : n.children("tie"))
            tied = tied || std::string_view(t.attribute("type").value()) == "start";
        out << QStringLiteral("%1 %2%3")
                   .arg(name)
                   .arg(n.child("duration").text().as_int())
                   .arg(tied ? "~" : "");
    }
    return out;
}

QString chord(const QString& lead, const QStringList& members) {
    QString out = lead;
    for (const QString& m : members)
        out += QString(m).replace("<note>", "<note><chord/>");
    return out;
}

TEST(ImportPlaying, DoubleStopsGoWhereAHandStopsThemOnNeighbouringStrings) {
    struct Case {
        const char* name;
        QString music;
        QStringList notes; // name/string:fret
        int fretlimit;
    };
    const Case cases[] = {
        {"open E over the A string",
         chord(note("C", 5, 4, "whole", "", 1), {note("E", 5, 4, "whole")}),
         {"C#5/2:4", "E5/1:0"},
         8},
        {"a third up the G string",
         chord(note("E", 4, 4, "whole"), {note("G", 4, 4, "whole")}),
         {"E4/4:9", "G4/3:5"},
         10},
        {"a second, both stopped",
         chord(note("D", 5, 4, "whole", "", 1), {note("C", 5, 4, "whole", "", 1)}),
         {"D#5/2:6", "C#5/3:11"},
         12},
        {"an octave on D and A, not G and A",
         chord(note("D", 4, 4, "whole"), {note("D", 5, 4, "whole")}),
         {"D4/3:0", "D5/2:5"},
         8},
        {"a tenth with the open string high up",
         chord(note("G", 3, 4, "whole"), {note("B", 5, 4, "whole")}),
         {"G3/4:0", "B5/3:21"},
         22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = convert(score({c.music}));
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(notesOf(r.value()), c.notes);
        EXPECT_EQ(r.value().fretlimit, c.fretlimit);
        EXPECT_EQ(r.value().chords, 1);
        expectPlayable(r.value());
    }
    // What no hand reaches, by measure and beat.
    const auto refused = convert(score(
        {note("A", 4, 4, "whole"),
         note("A", 4, 2, "half") + chord(note("A", 3, 2, "half"), {note("E", 5, 2, "half")})}));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), QStringLiteral("piece.musicxml: measure 2, beat 3: the double stop "
                                              "A3 + E5 cannot be played on the violin"));
}

TEST(ImportPlaying, ChordsOfThreeAndFourNotesAreSplitAsTheViolinPlaysThem) {
    // A quarter-note G major chord of four notes, then one of three (written top down), at
    // four divisions per quarter.
    const QString four =
        chord(note("G", 3, 4, "quarter"),
              {note("D", 4, 4, "quarter"), note("B", 4, 4, "quarter"), note("G", 5, 4, "quarter")});
    const QString three =
        chord(note("G", 5, 4, "quarter"), {note("D", 4, 4, "quarter"), note("B", 4, 4, "quarter")});
    const QByteArray bytes = score({four + three + note("A", 4, 8, "half")})
                                 .replace("<divisions>1</divisions>", "<divisions>4</divisions>");
    const auto r = convert(bytes);
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    // Units of 32 per quarter: a sixteenth of the low notes, then a dotted eighth of the high
    // pair.
    EXPECT_EQ(timeline(r.value()), (QStringList{"G3 8", "+D4 8", "B4 24", "+G5 24", "D4 8", "B4 24",
                                                "+G5 24", "A4 64"}));
    EXPECT_EQ(notesOf(r.value()), (QStringList{"G3/4:0", "D4/3:0", "B4/2:2", "G5/1:3", "D4/3:0",
                                               "B4/2:2", "G5/1:3", "A4/2:0"}));
    EXPECT_TRUE(r.value().adjusted.contains(
        "2 chords of three or four notes played as the violin plays them (the low notes, then "
        "the high pair)"));
    expectPlayable(r.value());
}

TEST(ImportPlaying, CueNotesKeepTheirTimeAsRestsAndALaterVoiceIsTaken) {
    const QString cue = note("C", 5, 1, "quarter", "<cue/>");
    const auto cued =
        convert(score({note("A", 4, 1, "quarter") + cue + cue + note("B", 4, 1, "quarter")}));
    ASSERT_TRUE(cued.ok()) << cued.error().toStdString();
    EXPECT_EQ(timeline(cued.value()), (QStringList{"A4 32", "r 32", "r 32", "B4 32"}));
    EXPECT_EQ(cued.value().adjusted, QStringList{"2 cue notes as rests"});

    // Voice 1 has only rests; voice 2 has the music.
    const QString rests = QStringLiteral("<note><rest/><duration>4</duration><voice>1</voice>"
                                         "</note><backup><duration>4</duration></backup>");
    auto voice2 = [](const char* step) {
        return note(step, 4, 4, "whole").replace("<voice>1</voice>", "<voice>2</voice>");
    };
    const auto later = convert(score({rests + voice2("A"), rests + voice2("B")}));
    ASSERT_TRUE(later.ok()) << later.error().toStdString();
    EXPECT_EQ(timeline(later.value()), (QStringList{"A4 128", "B4 128"}));
    EXPECT_EQ(later.value().adjusted, QStringList{"the notes of voice 2 (voice 1 has none)"});
    EXPECT_TRUE(later.value().leftOut.isEmpty());
}

TEST(ImportPlaying, ATieThatNeverEndsRingsItsOwnLength) {
    const QString start = QStringLiteral("<tie type=\"start\"/>");
    const QString stop = QStringLiteral("<tie type=\"stop\"/>");
    auto tied = [](QString n, const QString& ties) {
        return n.replace("<voice>", ties + "<voice>");
    };
    const auto r = convert(
        score({tied(note("A", 4, 2, "half"), start) +
                   note("A", 4, 2, "half"), // no tie stop: a new attack
               tied(note("B", 4, 2, "half"), start) + tied(note("B", 4, 2, "half"), stop)}));
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(timeline(r.value()), (QStringList{"A4 64", "A4 64", "B4 64~", "B4 64"}));
}

// Onsets in ticks (1920 to a whole note) of every note and rest of the notation part, by
// measure, from the durations the routine gives them.
std::vector<std::vector<double>> onsetTicks(const ImportedRoutine& r) {
    pugi::xml_document doc;
    doc.load_string(r.xml.toUtf8().constData());
    const double divisions = doc.select_node("/score-partwise/part[1]/measure/attributes/divisions")
                                 .node()
                                 .text()
                                 .as_double();
    std::vector<std::vector<double>> out;
    for (const pugi::xpath_node& m : doc.select_nodes("/score-partwise/part[1]/measure")) {
        out.emplace_back();
        double at = 0;
        for (pugi::xml_node n : m.node().children("note")) {
            if (n.child("chord"))
                continue;
            out.back().push_back(at);
            at += n.child("duration").text().as_double() * 480 / divisions;
        }
        out.back().push_back(at); // the measure's end
    }
    return out;
}

TEST(ImportPlaying, EveryRhythmLandsOnThePlayersGridWithoutDrift) {
    auto tuplet = [](const char* step, int octave, int duration, const char* type, int actual,
                     int normal) {
        return note(step, octave, duration, type, "")
            .replace("</type>", QStringLiteral("</type><time-modification><actual-notes>%1"
                                               "</actual-notes><normal-notes>%2</normal-notes>"
                                               "</time-modification>")
                                    .arg(actual)
                                    .arg(normal));
    };
    // At 28 divisions per quarter: a septuplet of sixteenths (4 each) in beat 1, then three
    // quarters; a 7:4 tuplet of eighths (8 each) over a half note, then a half note.
    QString septuplet, sevenFour;
    for (int k = 0; k < 7; ++k) {
        septuplet += tuplet(k % 2 ? "B" : "A", 4, 4, "16th", 7, 4);
        sevenFour += tuplet(k % 2 ? "D" : "E", 5, 8, "eighth", 7, 4);
    }
    const QByteArray tuplets =
        score({septuplet + note("C", 5, 28, "quarter") + note("D", 5, 28, "quarter") +
                   note("E", 5, 28, "quarter"),
               sevenFour + note("A", 4, 56, "half")})
            .replace("<divisions>1</divisions>", "<divisions>28</divisions>");
    // At 64 divisions per quarter: a dotted 128th and a 256th, a 64th, a dotted 16th, an
    // eighth, then a quarter and a half.
    const QByteArray dotted = score({note("A", 4, 3, "128th", "<dot/>") + note("B", 4, 1, "256th") +
                                     note("C", 5, 4, "64th") + note("D", 5, 24, "16th", "<dot/>") +
                                     note("E", 5, 32, "eighth") + note("A", 4, 64, "quarter") +
                                     note("A", 4, 128, "half")})
                                  .replace("<divisions>1</divisions>", "<divisions>64</divisions>");
    struct Case {
        const char* name;
        QByteArray bytes;
        std::vector<std::vector<double>> exact; // onsets in ticks, and each measure's end
    };
    std::vector<double> seven, sevenEighths;
    for (int k = 0; k < 7; ++k) {
        seven.push_back(480.0 * k / 7);
        sevenEighths.push_back(960.0 * k / 7);
    }
    std::vector<double> first = seven, second = sevenEighths;
    first.insert(first.end(), {480, 960, 1440, 1920});
    second.insert(second.end(), {960, 1920});
    const Case cases[] = {
        {"a septuplet and a 7:4 tuplet", tuplets, {first, second}},
        {"a dotted 128th", dotted, {{0, 22.5, 30, 60, 240, 480, 960, 1920}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = convert(c.bytes);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        const auto placed = onsetTicks(r.value());
        ASSERT_EQ(placed.size(), c.exact.size());
        for (std::size_t m = 0; m < placed.size(); ++m) {
            ASSERT_EQ(placed[m].size(), c.exact[m].size()) << "measure " << m + 1;
            for (std::size_t k = 0; k < placed[m].size(); ++k) {
                EXPECT_EQ(placed[m][k], std::round(placed[m][k])) << "on a tick";
                // Within the window, and exact where the score already was on the grid.
                EXPECT_LE(std::abs(placed[m][k] - c.exact[m][k]), 30) << "onset " << k;
                if (c.exact[m][k] == std::round(c.exact[m][k])) {
                    EXPECT_EQ(placed[m][k], c.exact[m][k]) << "onset " << k;
                }
            }
        }
        expectPlayable(r.value());
        EXPECT_EQ(r.value().adjusted.filter("on the player's grid").size(), 1);
    }
    // Each septuplet note one value: no tied pieces.
    const auto r = convert(tuplets);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(timeline(r.value()).filter("~").size(), 0);
}

} // namespace
} // namespace velmora
