/*
 * Checks how notes get a string and a fret, from note names up to the decision whether easy
 * positions are offered. The helpers build a small score with RoutineFixture, read it with
 * RoutineReader, run FingeringSearch against a FretTable and then look at the attributes the
 * search wrote. The score entries refer to nodes of the document that was read, so that document
 * must live as long as they are used.
 */
#include "RoutineFixture.h"
#include "routine/FingeringSearch.h"
#include "routine/FretTable.h"
#include "routine/NoteNames.h"
#include "routine/RoutineReader.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using test::note;
using test::RoutineFixture;

// Lowest string first, while string numbers count from the highest: string 1 is E5 and string 4 is
// G3.
const Tuning violin = TuningReader::fromText("G3-D4-A4-E5");

// Octave numbers change between B and C, so raising B3 gives C4 and lowering C4 gives B3. Lowered
// notes are written with a flat, raised ones with a sharp.
TEST(NoteNames, NoteAlterWrapsAcrossTheOctave) {
    EXPECT_EQ(NoteNames::noteAlter("B", 3, 1), "C4");
    EXPECT_EQ(NoteNames::noteAlter("C", 4, -1), "B3");
    EXPECT_EQ(NoteNames::noteAlter("B", 3, -1), "Bb3");
    EXPECT_EQ(NoteNames::noteAlter("F", 4, 1), "F#4");
    EXPECT_EQ(NoteNames::noteAlter("A", 4, 0), "A4");
    EXPECT_EQ(NoteNames::noteAlter("E", 4, 0), "E4");
}

TEST(NoteNames, WrittenNamesMatchInSharpForm) {
    EXPECT_EQ(NoteNames::sharpForm("Bb3"), "A#3");
    EXPECT_EQ(NoteNames::sharpForm("B3"), "B3");
    EXPECT_EQ(NoteNames::sharpForm("Db5"), "C#5");
    // Numbers count semitones from C0: 3 * 12 + 10 = 46 is A#3.
    EXPECT_EQ(NoteNames::sharpName(46), "A#3");
}

// Both values are -1 when the search found no place for the note.
struct Place {
    int string;
    int fret;
};

// Runs the search over one measure of notes in non-easy mode (positions in string/fret).
std::vector<Place> search(const std::vector<test::FixtureNote>& notes, int minimumFret = 0,
                          int span = 3, const Tuning& tuning = violin, int fretlimit = 24,
                          int tabOctaveChange = 0) {
    RoutineFixture f;
    f.measures = {{400, notes}};
    pugi::xml_document doc;
    f.load(doc);
    RoutineOptions o;
    o.tuning = "G3-D4-A4-E5"; // a lesson tuning: the search fills string/fret
    auto read = RoutineReader::read(doc, o);
    EXPECT_TRUE(read.ok());
    // The last option is the easy mode; with false the search fills string and fret instead of the
    // easy attributes.
    FingeringSearch::run(read.value().scoreXML, FretTable(tuning, fretlimit, tabOctaveChange),
                         {minimumFret, span, false});
    std::vector<Place> places;
    for (const ScoreEntry& e : read.value().scoreXML)
        if (std::string_view(e.xml.name()) == "note")
            places.push_back(
                {e.xml.attribute("string").as_int(), e.xml.attribute("fret").as_int()});
    return places;
}

TEST(FingeringSearch, ViolinExamples) {
    struct Case {
        const char* name;
        std::vector<test::FixtureNote> notes;
        int minimumFret;
        std::vector<std::pair<int, int>> expected; // string, fret
    };
    // With minimum fret 5, A4 moves from the open string 2 to string 3, seven semitones above D4.
    // In the chord with D5 both notes would fit on string 2, so A4 gives way to D5 at fret 5. E7
    // lies 24 semitones above E5, but a limit of 24 ends at fret 23.
    const Case cases[] = {
        {"A4 open", {note("A", 4, 1)}, 0, {{2, 0}}},
        {"B4 second finger", {note("B", 4, 1)}, 0, {{2, 2}}},
        {"minimum fret 5 avoids open strings",
         {note("A", 4, 1), note("E", 5, 1)},
         5,
         {{3, 7}, {2, 7}}},
        {"chord A4 with D5 moves A4 on",
         {note("A", 4, 1), test::chordNote(note("D", 5, 1))},
         0,
         {{3, 7}, {2, 5}}},
        {"chord A4 with E5 on open strings",
         {note("A", 4, 1), test::chordNote(note("E", 5, 1))},
         0,
         {{2, 0}, {1, 0}}},
        {"below the lowest string has no place", {note("F", 3, 1)}, 0, {{-1, -1}}},
        {"out of the fret range", {note("E", 7, 1)}, 0, {{-1, -1}}},
    };
    for (const Case& c : cases) {
        const auto places = search(c.notes, c.minimumFret);
        // Stops on a wrong count before the loop indexes both lists.
        ASSERT_EQ(places.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < places.size(); ++i) {
            EXPECT_EQ(places[i].string, c.expected[i].first) << c.name << " note " << i;
            EXPECT_EQ(places[i].fret, c.expected[i].second) << c.name << " note " << i;
        }
    }
}

TEST(FingeringSearch, FlatsAndCFlatMatchTheirSharpNames) {
    auto bb = note("B", 4, 1);
    bb.alter = -1; // Bb4 = A#4: string 2, fret 1
    auto cb = note("C", 5, 1);
    cb.alter = -1; // Cb5 = B4: string 2, fret 2
    // Frets are named with sharps, so both flats must be converted first; Cb5 also has to change
    // octave to become B4.
    const auto places = search({bb, cb});
    EXPECT_EQ(places[0].string, 2);
    EXPECT_EQ(places[0].fret, 1);
    EXPECT_EQ(places[1].string, 2);
    EXPECT_EQ(places[1].fret, 2);
}

TEST(FingeringSearch, ChordWithoutPlacementLeavesTheLaterNotesAlone) {
    // Two notes on one string only: no complete placement. The search gives up the first
    // note, then places the second on its own.
    const Tuning one = TuningReader::fromText("A4");
    // A4 would be the open string and B4 fret 2 of the same string, and one string cannot hold
    // both.
    const auto places = search({note("A", 4, 1), test::chordNote(note("B", 4, 1))}, 0, 3, one);
    EXPECT_EQ(places[0].string, -1);
    EXPECT_EQ(places[1].string, 1);
    EXPECT_EQ(places[1].fret, 2);
}

TEST(FingeringSearch, WideChordsEndInBoundedTime) {
    // Six notes of one chord on four strings can never be placed.
    std::vector<test::FixtureNote> notes = {note("A", 4, 1)};
    for (const char* step : {"B", "C", "D", "E", "F"})
        notes.push_back(test::chordNote(note(step, 5, 1)));
    // A span of 24 rules out hardly any combination, so the search has many to try before it gives
    // up. The point is that it returns; the size only shows that the notes are still there.
    const auto places = search(notes, 0, 24);
    EXPECT_EQ(places.size(), 6u);
}

TEST(FretTable, NamesPerStringAndFret) {
    // A limit of 13 gives frets 0 to 12, so the last one is the octave, E6.
    const FretTable e5(TuningReader::fromText("E5"), 13, 0);
    EXPECT_EQ(e5.names()[0][1].normal, "F5");
    EXPECT_EQ(e5.names()[0][8].normal, "C6");
    EXPECT_EQ(e5.names()[0][12].normal, "E6");
    EXPECT_EQ(e5.names()[0][12].easy, "E6");

    const FretTable bb(TuningReader::fromText("Bb3"), 3, 0);
    // The open string keeps the name it was tuned by, while the easy name uses the sharp form.
    // Higher frets count on from there: B3, then C4.
    EXPECT_EQ(bb.names()[0][0].normal, "Bb3");
    EXPECT_EQ(bb.names()[0][0].easy, "A#3");
    EXPECT_EQ(bb.names()[0][1].normal, "B3");
    EXPECT_EQ(bb.names()[0][2].normal, "C4");

    // With an octave change of 1 the easy name is one octave above the normal one. The last
    // character is the octave digit, so the rest of the name must be equal.
    const FretTable up(violin, 8, 1);
    for (int s = 0; s < 4; ++s)
        for (int f = 1; f < 8; ++f) {
            const QString normal = up.names()[s][f].normal;
            const QString easy = up.names()[s][f].easy;
            EXPECT_EQ(easy.left(easy.size() - 1), normal.left(normal.size() - 1));
            EXPECT_EQ(easy.right(1).toInt(), normal.right(1).toInt() + 1);
        }
    EXPECT_EQ(int(up.names()[0].size()), 8);
}

TEST(FingeringSearch, TabOctaveChangeShiftsTheWrittenNames) {
    // With a tab octave change of 1 the string tuned to A4 stands for the written A5.
    const auto places = search({note("A", 5, 1)}, 0, 3, violin, 24, 1);
    // Without the shift no open string would give A5, which lies five semitones above E5.
    EXPECT_EQ(places[0].string, 2);
    EXPECT_EQ(places[0].fret, 0);
}

// Easy decision over a routine with its own tuning (file positions from the tablature part).
bool easyFor(const std::vector<test::FixtureNote>& notes, bool easyOn) {
    RoutineFixture f;
    f.measures = {{400, notes}};
    pugi::xml_document doc;
    f.load(doc);
    // Without a tuning in the options the positions written in the file are kept, and
    // fileFingering tells decide whether it may compare with them.
    auto read = RoutineReader::read(doc, {});
    FingeringSearch::run(read.value().scoreXML, FretTable(violin, 8, 0), {0, 3, true});
    return EasyDecision::decide(read.value().scoreXML, read.value().fileFingering, easyOn);
}

// Easy for A4 is the open string 2, so a file position of string 3, fret 7 differs and the choice
// is offered. F3 lies below the lowest string and has no easy place, which rules out the whole
// routine even though its A4 differs. Rests neither differ nor block, so a routine of rests alone
// offers nothing.
TEST(EasyDecision, OfferedOnlyWhenEveryNoteHasAPlaceAndOneDiffers) {
    struct Case {
        const char* name;
        std::vector<test::FixtureNote> notes;
        bool easyOn;
        bool expected;
    };
    const Case cases[] = {
        {"file equals easy", {note("A", 4, 1, 2, 0), note("B", 4, 1, 2, 2)}, true, false},
        {"one note differs", {note("A", 4, 1, 3, 7), note("B", 4, 1, 2, 2)}, true, true},
        {"easyOn false", {note("A", 4, 1, 3, 7), note("B", 4, 1, 2, 2)}, false, false},
        {"a note without easy place", {note("A", 4, 1, 3, 7), note("F", 3, 1, 4, 0)}, true, false},
        {"rests count as unchanged", {test::rest(1), note("A", 4, 1, 3, 7)}, true, true},
        {"only rests", {test::rest(1)}, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(easyFor(c.notes, c.easyOn), c.expected) << c.name;
}

TEST(EasyDecision, EasyPositionsAreComputedEvenWhenNotOffered) {
    RoutineFixture f;
    f.measures = {{400, {note("A", 4, 1, 3, 7)}}};
    pugi::xml_document doc;
    f.load(doc);
    auto read = RoutineReader::read(doc, {});
    FingeringSearch::run(read.value().scoreXML, FretTable(violin, 8, 0), {0, 3, true});
    // The last argument, easyOn, is off, which alone forces the answer here.
    EXPECT_FALSE(EasyDecision::decide(read.value().scoreXML, true, false));
    // Reading puts the index attribute on the notes of doc itself, so the node can be found again
    // by its number.
    const pugi::xml_node n = doc.select_node("//note[@index='0']").node();
    EXPECT_EQ(n.attribute("easyString").as_int(), 2);
    EXPECT_EQ(n.attribute("easyFret").as_int(), 0);
    EXPECT_EQ(n.attribute("string").as_int(), 3); // the file's own stay
    EXPECT_EQ(n.attribute("fret").as_int(), 7);
}

TEST(EasyDecision, NeverOfferedWithoutTheFileFingering) {
    RoutineFixture f;
    f.measures = {{400, {note("A", 4, 1, 3, 7)}}};
    pugi::xml_document doc;
    f.load(doc);
    RoutineOptions o;
    // An alternate tuning takes the place of the file's own, so the written positions no longer
    // count.
    o.alternateTuning = "G3-D4-A4-E5";
    auto read = RoutineReader::read(doc, o);
    FingeringSearch::run(read.value().scoreXML, FretTable(violin, 8, 0), {0, 3, false});
    // easyOn is true here, so the refusal does not come from that switch.
    EXPECT_FALSE(EasyDecision::decide(read.value().scoreXML, read.value().fileFingering, true));
}

} // namespace
} // namespace velmora
