#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Local calendar days and Monday-based weeks on Unix times (seconds).
namespace velmora::host {

using UnixTime = std::int64_t;

// Local midnight that starts the day holding t.
UnixTime dayStart(UnixTime t);

// Local midnight of the Monday that starts the week holding t.
UnixTime weekStart(UnixTime t);

// Local midnight n days after the day that starts at (or holds) t; n may be negative.
UnixTime addDays(UnixTime t, int n);

// "YYYY-MM-DD" of the local day holding t.
std::string isoDate(UnixTime t);

// "21 Dec 2026" of the local day holding t.
std::string readableDate(UnixTime t);

// "Mon" to "Sun" of the local day holding t.
std::string weekdayName(UnixTime t);

// Local midnight of a "YYYY-MM-DD" text; no value for any other text or an impossible date.
std::optional<UnixTime> parseIsoDate(std::string_view text);

// Unix time of "YYYY-MM-DDTHH:MM:SSZ" (UTC) or of a plain number of seconds.
std::optional<UnixTime> parseTimestamp(std::string_view text);

} // namespace velmora::host
