#pragma once

#include "Calendar.h"
#include "Storage.h"

#include <array>
#include <string>
#include <vector>

namespace velmora::host {

// One routine's plays and timing-test scores in a week.
struct RoutineActivity {
    std::string id;
    std::string name;
    int plays = 0;
    std::vector<int> scores;
};

// What a week's logs add up to; the source of the report text and its charts.
struct WeekSummary {
    UnixTime start = 0;
    std::array<double, 7> secondsPerDay{};
    double totalSeconds = 0;
    int activeDays = 0;
    int plays = 0;
    // Routines with plays or scores, most played first (ties by name, then id).
    std::vector<RoutineActivity> routines;
    int scoreCount = 0;
};

// Sums the logs of the week that starts at start (local Monday midnight). Metronome practice
// (routine_level "Metronome") counts towards the time and the active days, not the plays.
WeekSummary summarizeWeek(UnixTime start, const std::vector<PracticeRow>& practice,
                          const std::vector<ScoreRow>& scores);

// The nine lines of the report answer, images named by the two file names.
std::string reportText(const WeekSummary& week, const std::string& pageTwoImage,
                       const std::string& pageThreeImage);

// "1 h 05 min", "12 min 30 s", "45 s".
std::string durationText(double seconds);

} // namespace velmora::host
