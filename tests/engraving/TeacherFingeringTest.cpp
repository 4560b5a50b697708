// Fingers and positions as a teacher writes them: a scale in third position, double stops,
// the top of the fingerboard, shifts at a breath, and the labels they give.
#include "engraving/TeacherFingering.h"

#include "engraving/FingerLabels.h"

#include <gtest/gtest.h>

namespace velmora::score {
namespace {

using Stop = TeacherFingering::Stop;

// "finger@position" per note ("L2@3"; "0" for an open string, "-" for a rest).
std::vector<std::string> labels(const std::vector<Stop>& stops) {
    std::vector<std::string> out;
    for (const TeacherFingering::Placed& p : TeacherFingering::place(stops)) {
        if (p.finger < 0)
            out.push_back("-");
        else if (p.finger == 0)
            out.push_back("0");
        else
            out.push_back((p.low ? "L" : "") + std::to_string(p.finger) + "@" +
                          std::to_string(p.position));
    }
    return out;
}

TEST(TeacherFingering, AScaleInThirdPositionStaysThere) {
    // G major from D5 on the A string (string 2) to D6 on the E string (string 1): the table
    // says 3, 4, >, > ... and changes position on every note.
    const std::vector<Stop> scale = {{2, 5, 0}, {2, 7, 0}, {2, 9, 0}, {2, 10, 0},
                                     {1, 5, 0}, {1, 7, 0}, {1, 8, 0}, {1, 10, 0}};
    EXPECT_EQ(labels(scale),
              (std::vector<std::string>{"1@3", "2@3", "3@3", "4@3", "1@3", "2@3", "3@3", "4@3"}));
    // The same scale in first position: open strings and the fingers of the first position.
    const std::vector<Stop> low = {{2, 0, 0}, {2, 2, 0}, {2, 4, 0}, {2, 5, 0},
                                   {1, 0, 0}, {1, 2, 0}, {1, 3, 0}, {1, 5, 0}};
    EXPECT_EQ(labels(low),
              (std::vector<std::string>{"0", "1@1", "2@1", "3@1", "0", "1@1", "L2@1", "3@1"}));
}

TEST(TeacherFingering, DoubleStopsNeverShareAFinger) {
    // A fifth (both at fret 2), a third, a sixth, an octave and a fifth high up.
    const std::vector<Stop> stops = {{3, 2, 1},  {2, 2, 1},  {3, 4, 2}, {2, 0, 2},
                                     {4, 4, 3},  {3, 2, 3},  {3, 2, 4}, {2, 7, 4},
                                     {2, 14, 5}, {1, 14, 5}, {2, 5, 6}, {1, 3, 6}};
    const auto placed = TeacherFingering::place(stops);
    for (std::size_t k = 0; k + 1 < stops.size(); k += 2) {
        SCOPED_TRACE(k);
        if (stops[k].fret > 0 && stops[k + 1].fret > 0) {
            EXPECT_NE(placed[k].finger, placed[k + 1].finger);
            EXPECT_EQ(placed[k].position, placed[k + 1].position);
        }
        for (std::size_t j : {k, k + 1}) {
            EXPECT_GE(placed[j].finger, stops[j].fret > 0 ? 1 : 0);
            EXPECT_LE(placed[j].finger, 4);
        }
    }
}

TEST(TeacherFingering, AChordNoHandFingersLeavesTheRestFingered) {
    // Five stopped notes at once, between two single notes.
    const std::vector<Stop> stops = {{2, 2, 0}, {4, 2, 1}, {3, 2, 1}, {2, 3, 1},
                                     {1, 4, 1}, {1, 5, 1}, {2, 4, 0}};
    const auto placed = TeacherFingering::place(stops);
    EXPECT_EQ(placed[0].finger, 1);
    for (std::size_t k = 1; k <= 5; ++k)
        EXPECT_EQ(placed[k].finger, -1) << k; // the table's labels
    EXPECT_EQ(placed[6].finger, 2);
}

TEST(TeacherFingering, TheWholeFingerboardUpToE7HasFingersAndPositions) {
    for (int fret = 1; fret <= 24; ++fret) {
        SCOPED_TRACE(fret);
        const auto placed = TeacherFingering::place({{1, fret, 0}});
        ASSERT_EQ(placed.size(), 1u);
        EXPECT_GE(placed[0].finger, 1);
        EXPECT_GE(placed[0].position, 1);
        EXPECT_LE(placed[0].position, 12);
        // The first finger's place in that position lies within the hand's reach of the fret.
        const int base = TeacherFingering::positionFret(placed[0].position);
        EXPECT_GE(fret - base, -2);
        EXPECT_LE(fret - base, 6);
    }
    EXPECT_GE(TeacherFingering::place({{1, 24, 0}})[0].position, 11);
}

TEST(TeacherFingering, AShiftWaitsForTheBreath) {
    // First position, a rest, then the same notes an octave up: the shift comes at the rest,
    // and the hand does not shift back and forth within either phrase.
    const std::vector<Stop> stops = {{2, 2, 0},  {2, 4, 0},  {2, 5, 0}, {-1, -1, 0},
                                     {2, 14, 0}, {2, 16, 0}, {2, 17, 0}};
    const auto placed = TeacherFingering::place(stops);
    EXPECT_EQ(labels(stops)[0], "1@1");
    for (std::size_t k : {1, 2})
        EXPECT_EQ(placed[k].position, placed[0].position);
    EXPECT_EQ(placed[3].finger, -1);
    EXPECT_GE(placed[4].position, 7);
    for (std::size_t k : {5, 6})
        EXPECT_EQ(placed[k].position, placed[4].position);
    // Without the rest the same shift still happens once, between the phrases.
    std::vector<Stop> joined = stops;
    joined.erase(joined.begin() + 3);
    const auto legato = TeacherFingering::place(joined);
    int shifts = 0;
    for (std::size_t k = 1; k < legato.size(); ++k)
        shifts += legato[k].position != legato[k - 1].position;
    EXPECT_EQ(shifts, 1);
}

// The violin's strings (E5 A4 D4 G3) and the viola's (A4 D4 G3 C3), up to fret 24 (E7 on the
// violin's E string).
const TeacherFingering::Strings kViolin{{76, 69, 62, 55}, 25};
const TeacherFingering::Strings kViola{{69, 62, 55, 48}, 25};

// Pitches (60: middle C; 0: a rest) where the table puts them: the lowest fret, the highest
// string; a pair {low, high} in one chord group where `chord` is set.
std::vector<Stop> tabled(const std::vector<int>& pitches, const TeacherFingering::Strings& strings,
                         int chord = 0) {
    std::vector<Stop> out;
    for (int p : pitches) {
        Stop s;
        for (std::size_t k = 0; p > 0 && k < strings.open.size(); ++k) {
            const int fret = p - strings.open[k];
            if (fret >= 0 && (s.fret < 0 || fret < s.fret)) {
                s.string = int(k) + 1;
                s.fret = fret;
            }
        }
        s.chord = chord;
        out.push_back(s);
    }
    return out;
}

// "finger@position/string" per note ("0/2" for the open A string, "-" for a rest).
std::vector<std::string> places(const std::vector<Stop>& stops,
                                const TeacherFingering::Strings& strings) {
    std::vector<std::string> out;
    for (const TeacherFingering::Placed& p : TeacherFingering::place(stops, strings)) {
        if (p.finger < 0)
            out.push_back("-");
        else if (p.finger == 0)
            out.push_back("0/" + std::to_string(p.string));
        else
            out.push_back((p.low ? "L" : "") + std::to_string(p.finger) + "@" +
                          std::to_string(p.position) + "/" + std::to_string(p.string));
    }
    return out;
}

TEST(TeacherFingering, ChoosesTheStringsThatSpareCrossingsAndShifts) {
    struct Case {
        const char* what;
        TeacherFingering::Strings strings;
        std::vector<Stop> stops;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        // D5 F5 Eb5 F5 twice: the table crosses to the E string for every F5; a teacher stays
        // on the A string in second position.
        {"one string higher up",
         kViolin,
         tabled({74, 77, 75, 77, 74, 77, 75, 77}, kViolin),
         {"2@2/2", "4@2/2", "3@2/2", "4@2/2", "2@2/2", "4@2/2", "3@2/2", "4@2/2"}},
        // B4 E5 C#5 E5 D5 E5: the table puts every E5 on the open E string; the fourth finger
        // on the A string keeps the bow there.
        {"the fourth finger for an open string",
         kViolin,
         tabled({71, 76, 73, 76, 74, 76}, kViolin),
         {"1@1/2", "4@1/2", "2@1/2", "4@1/2", "3@1/2", "4@1/2"}},
        // A4 B4 C#5 D5 written high on the D string (frets 7 to 12): first position across
        // to the A string instead of a shift on every note.
        {"first position across strings",
         kViolin,
         {{3, 7, 0}, {3, 9, 0}, {3, 11, 0}, {3, 12, 0}},
         {"0/2", "1@1/2", "2@1/2", "3@1/2"}},
        // The same a fifth lower on the viola: D4 E4 F#4 G4 high on the G string.
        {"the viola's own strings",
         kViola,
         {{3, 7, 0}, {3, 9, 0}, {3, 11, 0}, {3, 12, 0}},
         {"0/2", "1@1/2", "2@1/2", "3@1/2"}},
        // Without strings to choose among, the tablature's stay.
        {"the tablature's strings",
         TeacherFingering::Strings(),
         {{3, 7, 0}, {3, 9, 0}, {3, 11, 0}, {3, 12, 0}},
         {"1@4/3", "2@4/3", "3@4/3", "4@4/3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(places(c.stops, c.strings), c.expected);
    }
}

TEST(TeacherFingering, ScalesUpToE7EndOnTheEString) {
    struct Case {
        const char* what;
        std::vector<int> pitches;
        int shifts; // at most
    };
    const std::vector<Case> cases = {
        // E major from E6 to E7: the table has the E string and no finger above fret 12.
        {"an octave", {88, 90, 92, 93, 95, 97, 99, 100}, 1},
        // G major from the open G to E7, over all four strings.
        {"from the open G",
         {55, 57, 59, 60, 62, 64, 66, 67, 69, 71, 72, 74, 76, 78,
          79, 81, 83, 84, 86, 88, 90, 91, 93, 95, 96, 98, 100},
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Stop> scale = tabled(c.pitches, kViolin);
        const std::vector<TeacherFingering::Placed> placed =
            TeacherFingering::place(scale, kViolin);
        int shifts = 0;
        for (std::size_t k = 0; k < placed.size(); ++k) {
            SCOPED_TRACE(k);
            const TeacherFingering::Placed& p = placed[k];
            ASSERT_GE(p.string, 1);
            EXPECT_EQ(kViolin.open[std::size_t(p.string - 1)] + p.fret, c.pitches[k]);
            EXPECT_EQ(p.finger == 0, p.fret == 0);
            EXPECT_GE(p.finger, 0);
            if (k > 0 && p.finger > 0 && placed[k - 1].finger > 0) {
                // A rising scale never shifts down, nor crosses to a lower string.
                EXPECT_GE(p.position, placed[k - 1].position);
                EXPECT_LE(p.string, placed[k - 1].string);
                shifts += p.position != placed[k - 1].position;
            }
        }
        EXPECT_LE(shifts, c.shifts);
        // The last four notes, E7 at the top of the fingerboard, in the 11th position.
        for (std::size_t k = placed.size() - 4; k < placed.size(); ++k) {
            EXPECT_EQ(placed[k].string, 1) << k;
            EXPECT_EQ(placed[k].position, 11) << k;
        }
        EXPECT_EQ(placed.back().fret, 24);
        EXPECT_EQ(placed.back().finger, 4);
    }
}

TEST(TeacherFingering, DoubleStopsStandOnNeighbouringStringsWithTwoFingers) {
    // {low, high}: an open fifth, a sixth, a third, an octave, a fourth, a third up high and a
    // unison (open E and the fourth finger on the A string).
    const std::vector<std::pair<int, int>> pairs = {{62, 69}, {59, 67}, {64, 67}, {62, 74},
                                                    {69, 74}, {86, 89}, {76, 76}};
    std::vector<Stop> stops;
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        const std::vector<Stop> low = tabled({pairs[k].first}, kViolin, int(k) + 1);
        const std::vector<Stop> high = tabled({pairs[k].second}, kViolin, int(k) + 1);
        stops.push_back(low[0]);
        // The table's places, the low note on the next string down where both share one.
        if (low[0].string == high[0].string) {
            stops.back().string += 1;
            stops.back().fret = pairs[k].first - kViolin.open[std::size_t(low[0].string)];
        }
        stops.push_back(high[0]);
    }
    const std::vector<TeacherFingering::Placed> placed = TeacherFingering::place(stops, kViolin);
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        SCOPED_TRACE(k);
        const TeacherFingering::Placed& low = placed[2 * k];
        const TeacherFingering::Placed& high = placed[2 * k + 1];
        EXPECT_EQ(low.string, high.string + 1);
        EXPECT_EQ(kViolin.open[std::size_t(low.string - 1)] + low.fret, pairs[k].first);
        EXPECT_EQ(kViolin.open[std::size_t(high.string - 1)] + high.fret, pairs[k].second);
        if (low.fret > 0 && high.fret > 0) {
            EXPECT_NE(low.finger, high.finger);
            EXPECT_EQ(low.position, high.position);
        }
        for (const TeacherFingering::Placed* p : {&low, &high})
            EXPECT_EQ(p->finger == 0, p->fret == 0);
    }
}

TEST(TeacherFingering, AnOpenStringOrARestMakesTheShift) {
    // A4 B4 C#5 D5 in first position, then E5 and a phrase high on the E string: the hand
    // moves up at E5, played open, or at a rest in its place.
    for (int breath : {76, 0}) {
        SCOPED_TRACE(breath);
        const std::vector<Stop> stops = tabled({69, 71, 73, 74, breath, 90, 91, 93, 95}, kViolin);
        const std::vector<TeacherFingering::Placed> placed =
            TeacherFingering::place(stops, kViolin);
        EXPECT_EQ(placed[4].finger, breath ? 0 : -1);
        for (std::size_t k : {1, 2, 3})
            EXPECT_EQ(placed[k].position, 1) << k;
        for (std::size_t k : {6, 7, 8}) {
            EXPECT_EQ(placed[k].string, 1) << k;
            EXPECT_EQ(placed[k].position, placed[5].position) << k;
        }
        EXPECT_GE(placed[5].position, 7);
    }
}

TEST(TeacherFingering, ATiedNoteStaysInItsPlace) {
    // A4 F#5 E5~E5 E4 A4: untied, the first E5 is the open E and the second the A string's
    // fourth finger on the way down; tied, both are in one place.
    std::vector<Stop> stops = tabled({69, 78, 76, 76, 64, 69}, kViolin);
    stops[3].tied = true;
    const std::vector<std::string> got = places(stops, kViolin);
    EXPECT_EQ(got[3], got[2]);
    EXPECT_NE(got[3].find("/"), std::string::npos);
}

TEST(TeacherFingering, StringsOfAFretTable) {
    const std::vector<std::vector<FretNote>> violin = {{{"E5", "E5"}, {"F5", "F5"}},
                                                       {{"A4", "A4"}, {"A#4", "A#4"}},
                                                       {{"D4", "D4"}, {"D#4", "D#4"}},
                                                       {{"G3", "G3"}, {"G#3", "G#3"}}};
    const TeacherFingering::Strings strings = TeacherFingering::stringsOf(violin);
    EXPECT_EQ(strings.open, (std::vector<int>{76, 69, 62, 55}));
    EXPECT_EQ(strings.frets, 2);
    EXPECT_EQ(TeacherFingering::stringsOf({{{"Bb-1", ""}}}).open, std::vector<int>{10});
    // A name that does not read: no strings to choose among (the tablature's stay).
    EXPECT_TRUE(TeacherFingering::stringsOf({{{"H3", ""}}, {{"A4", ""}}}).open.empty());
    EXPECT_TRUE(TeacherFingering::stringsOf({{}}).open.empty());
    EXPECT_TRUE(TeacherFingering::stringsOf({}).open.empty());
}

TEST(TeacherFingering, OnlyTheViolinFamilyIsTaught) {
    std::map<int, TeacherFingering::Placed> taught;
    taught[3] = {2, false, 3, 2, 7}; // E5 on the A string, not the open E
    for (const char* variant : {"violin", "viola", "fiddle"}) {
        SCOPED_TRACE(variant);
        FingerLabels labels(QLatin1String(variant), true);
        labels.teach(taught);
        int fret = 0, string = 1;
        labels.placeOf(3, fret, string);
        EXPECT_EQ(std::pair(fret, string), std::pair(7, 2));
        EXPECT_EQ(labels.finger(3, fret), QStringLiteral("2"));
        EXPECT_TRUE(FingerLabels::teaches(QLatin1String(variant)));
    }
    // The cello's and the double bass's hands, and the fretted instruments, keep the table.
    for (const char* variant : {"cello", "doublebass", "mandolin", "acousticguitar"}) {
        SCOPED_TRACE(variant);
        FingerLabels labels(QLatin1String(variant), true);
        const QString before = labels.finger(3, 0);
        labels.teach(taught);
        int fret = 0, string = 1;
        labels.placeOf(3, fret, string);
        EXPECT_EQ(std::pair(fret, string), std::pair(0, 1));
        EXPECT_EQ(labels.finger(3, 0), before);
        EXPECT_FALSE(FingerLabels::teaches(QLatin1String(variant)));
    }
}

TEST(TeacherFingering, TaughtLabelsTakeTheTablesPlaceOnlyWhereTheyHoldANote) {
    FingerLabels labels(QStringLiteral("violin"), true);
    EXPECT_EQ(labels.finger(3, 14), QStringLiteral(">"));
    EXPECT_EQ(labels.position(3, 14), QString());
    std::map<int, TeacherFingering::Placed> taught;
    taught[3] = {2, true, 8};
    labels.teach(taught);
    EXPECT_EQ(labels.finger(3, 14), QStringLiteral("L2"));
    EXPECT_EQ(labels.position(3, 14), QStringLiteral("8"));
    EXPECT_EQ(labels.finger(4, 2), QStringLiteral("1")); // not taught: the table
    EXPECT_EQ(labels.position(4, 2), QStringLiteral("1"));
}

} // namespace
} // namespace velmora::score
