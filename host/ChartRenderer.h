#pragma once

#include "WeekSummary.h"

#include <optional>
#include <string>

// The report's PNG charts, drawn with cairo.
namespace velmora::host {

// Page two: practice minutes per day of the week (kDayChartWidth x kDayChartHeight).
std::optional<std::string> renderDayChart(const WeekSummary& week);

// Page three: timing-test scores and plays per routine (kRoutineChartWidth x
// kRoutineChartHeight).
std::optional<std::string> renderRoutineChart(const WeekSummary& week);

} // namespace velmora::host
