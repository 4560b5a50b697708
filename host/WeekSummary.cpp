#include "WeekSummary.h"

#include "TextUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numeric>

namespace velmora::host {

namespace {

constexpr const char* METRONOME_LEVEL = "Metronome";

// Day 0 to 6 of the week holding time, or -1 outside the week.
int dayIndex(UnixTime start, UnixTime time) {
    if (time >= addDays(start, 7)) {
        return -1;
    }
    for (int day = 6; day >= 0; --day) {
        if (time >= addDays(start, day)) {
            return day;
        }
    }
    return -1;
}

std::string playsText(const RoutineActivity& routine) {
    return oneLine(routine.name) + " (" + std::to_string(routine.plays) +
           (routine.plays == 1 ? " play)" : " plays)");
}

std::string activityText(int activeDays) {
    const char* level = "None";
    if (activeDays >= 7) {
        level = "Excellent";
    } else if (activeDays >= 5) {
        level = "High";
    } else if (activeDays >= 3) {
        level = "Moderate";
    } else if (activeDays >= 1) {
        level = "Low";
    }
    return std::string(level) + " (" + std::to_string(activeDays) + " of 7 days)";
}

std::string scoresText(const WeekSummary& week) {
    if (week.scoreCount == 0) {
        return "No timing tests this week.";
    }
    long total = 0;
    int best = -1;
    std::string bestName;
    for (const RoutineActivity& routine : week.routines) {
        for (int score : routine.scores) {
            total += score;
            if (score > best) {
                best = score;
                bestName = routine.name;
            }
        }
    }
    const long average = std::lround(static_cast<double>(total) / week.scoreCount);
    return "Timing tests: " + std::to_string(week.scoreCount) + ", average " +
           std::to_string(average) + "%, best " + std::to_string(best) + "% (" + oneLine(bestName) +
           ").";
}

} // namespace

std::string durationText(double seconds) {
    const long whole = std::lround(seconds);
    const long hours = whole / 3600;
    const long minutes = (whole % 3600) / 60;
    const long rest = whole % 60;
    char buffer[64];
    if (hours > 0) {
        std::snprintf(buffer, sizeof buffer, "%ld h %02ld min", hours, minutes);
    } else if (minutes > 0) {
        std::snprintf(buffer, sizeof buffer, "%ld min %02ld s", minutes, rest);
    } else {
        std::snprintf(buffer, sizeof buffer, "%ld s", rest);
    }
    return buffer;
}

WeekSummary summarizeWeek(UnixTime start, const std::vector<PracticeRow>& practice,
                          const std::vector<ScoreRow>& scores) {
    WeekSummary week;
    week.start = start;
    std::array<bool, 7> active{};
    std::map<std::string, RoutineActivity> routines;

    for (const PracticeRow& row : practice) {
        const int day = dayIndex(start, row.time);
        if (day < 0) {
            continue;
        }
        const double seconds = loggedSeconds(row.routineTime);
        week.secondsPerDay[static_cast<std::size_t>(day)] += seconds;
        week.totalSeconds += seconds;
        active[static_cast<std::size_t>(day)] = true;
        if (row.level == METRONOME_LEVEL) {
            continue;
        }
        ++week.plays;
        RoutineActivity& routine = routines[row.routineId];
        routine.id = row.routineId;
        routine.name = row.description;
        ++routine.plays;
    }
    for (const ScoreRow& row : scores) {
        const int day = dayIndex(start, row.time);
        const auto score = loggedScore(row.score);
        if (day < 0 || !score) {
            continue;
        }
        active[static_cast<std::size_t>(day)] = true;
        RoutineActivity& routine = routines[row.routineId];
        routine.id = row.routineId;
        routine.scores.push_back(*score);
        ++week.scoreCount;
    }
    week.activeDays = static_cast<int>(std::count(active.begin(), active.end(), true));
    for (auto& [id, routine] : routines) {
        if (routine.name.empty()) {
            routine.name = "Routine " + id;
        }
        week.routines.push_back(routine);
    }
    std::sort(week.routines.begin(), week.routines.end(),
              [](const RoutineActivity& a, const RoutineActivity& b) {
                  if (a.plays != b.plays) {
                      return a.plays > b.plays;
                  }
                  if (a.name != b.name) {
                      return a.name < b.name;
                  }
                  return a.id < b.id;
              });
    return week;
}

std::string reportText(const WeekSummary& week, const std::string& pageTwoImage,
                       const std::string& pageThreeImage) {
    std::vector<const RoutineActivity*> played;
    for (const RoutineActivity& routine : week.routines) {
        if (routine.plays > 0) {
            played.push_back(&routine);
        }
    }
    const std::string most = played.empty() ? "-" : playsText(*played.front());
    const std::string least = played.empty() ? "-" : playsText(*played.back());
    const std::string lines[] = {
        durationText(week.totalSeconds),
        activityText(week.activeDays),
        std::to_string(week.plays),
        std::to_string(played.size()),
        most,
        least,
        pageTwoImage,
        pageThreeImage,
        scoresText(week),
    };
    std::string text;
    for (const std::string& line : lines) {
        if (!text.empty()) {
            text += '\n';
        }
        text += line;
    }
    return text;
}

} // namespace velmora::host
