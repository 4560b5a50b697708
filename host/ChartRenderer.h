#pragma once

#include "WeekSummary.h"

#include <optional>
#include <string>

// The report's PNG charts, drawn with cairo.
namespace velmora::host {

// Page two: practice minutes per day of the week (DAY_CHART_WIDTH x DAY_CHART_HEIGHT).
std::optional<std::string> renderDayChart(const WeekSummary& week);

// Page three: timing-test scores and plays per routine (ROUTINE_CHART_WIDTH x
// ROUTINE_CHART_HEIGHT).
std::optional<std::string> renderRoutineChart(const WeekSummary& week);

} // namespace velmora::host
