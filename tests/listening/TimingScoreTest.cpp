// Scoring a timing-test run.
#include "listening/TimingScore.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace velmora::testing {
namespace {

using listening::TimingScore;

std::vector<double> means(int above, int below, double high = 5, double low = 0.2) {
    std::vector<double> out(std::size_t(above), high);
    // The low values go into the middle of the high ones: means(17, 3) is 8 high, 3 low, 9 high. A
    // count that stopped at the first miss would therefore fail.
    out.insert(out.begin() + above / 2, std::size_t(below), low);
    return out;
}

TEST(TimingScore, CountsNotesAboveTheThresholdAsAWholePercentage) {
    // The score is 100 x played / notes with the fraction cut off: 17 of 20 gives 85, and 2 of 3
    // gives 66, not 67. A note must be strictly above the threshold to count, which NaN never is.
    const struct {
        std::vector<double> notes;
        double threshold;
        int played, missed, score;
    } cases[] = {
        {means(17, 3), 1, 17, 3, 85},
        {means(97, 0), 1, 97, 0, 100}, // exact: never 99 for a run with every note played
        {means(3, 0), 1, 3, 0, 100},
        {means(1, 2), 1, 1, 2, 33}, // whole part, not rounded
        {means(2, 1), 1, 2, 1, 66},
        {means(0, 20), 1, 0, 20, 0},
        {{1.0, 1.0, 1.5}, 1, 1, 2, 33}, // equal to the threshold: not played
        {{0.5, 0.6}, 0.5, 1, 1, 50},
        {{2.0, 2.1}, 2, 1, 1, 50},
        {{NAN, 3.0}, 1, 1, 1, 50}, // an empty window's mean never counts
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notes.size());
        const TimingScore result = TimingScore::of(c.notes, c.threshold);
        EXPECT_EQ(result.notes, int(c.notes.size()));
        EXPECT_EQ(result.played, c.played);
        EXPECT_EQ(result.missed, c.missed);
        EXPECT_EQ(result.score, c.score);
    }
}

TEST(TimingScore, ARunWithoutNotesScoresZeroWithoutDividing) {
    // All three fields must be zero for an empty run.
    const TimingScore result = TimingScore::of({}, 1);
    EXPECT_EQ(result.notes, 0);
    EXPECT_EQ(result.score, 0);
    EXPECT_EQ(result.missed, 0);
}

TEST(TimingScore, MeanOfTheWindow) {
    // An empty window has no mean, so the result is NaN, the value the scoring cases count as
    // missed.
    EXPECT_TRUE(std::isnan(listening::meanActivity({})));
    const std::vector<double> levels{1, 2, 3, 6};
    // (1 + 2 + 3 + 6) / 4 = 3.
    EXPECT_DOUBLE_EQ(listening::meanActivity(levels), 3.0);
}

} // namespace
} // namespace velmora::testing
