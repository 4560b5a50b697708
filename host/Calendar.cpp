#include "Calendar.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace velmora::host {

namespace {

std::tm localParts(UnixTime t) {
    const std::time_t value = static_cast<std::time_t>(t);
    std::tm parts{};
    localtime_r(&value, &parts);
    return parts;
}

UnixTime localMidnight(int year, int month, int day) {
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = 0;
    parts.tm_isdst = -1;
    return static_cast<UnixTime>(std::mktime(&parts));
}

std::string formatted(UnixTime t, const char* format) {
    const std::tm parts = localParts(t);
    char buffer[64];
    const std::size_t n = std::strftime(buffer, sizeof buffer, format, &parts);
    return std::string(buffer, n);
}

bool readNumber(std::string_view text, std::size_t from, std::size_t length, int& value) {
    if (from + length > text.size()) {
        return false;
    }
    for (std::size_t k = from; k < from + length; ++k) {
        if (text[k] < '0' || text[k] > '9') {
            return false;
        }
    }
    std::from_chars(text.data() + from, text.data() + from + length, value);
    return true;
}

} // namespace

UnixTime dayStart(UnixTime t) {
    const std::tm parts = localParts(t);
    return localMidnight(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday);
}

UnixTime weekStart(UnixTime t) {
    const std::tm parts = localParts(t);
    const int sinceMonday = (parts.tm_wday + 6) % 7;
    return localMidnight(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday - sinceMonday);
}

UnixTime addDays(UnixTime t, int n) {
    const std::tm parts = localParts(t);
    return localMidnight(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday + n);
}

std::string isoDate(UnixTime t) {
    return formatted(t, "%Y-%m-%d");
}

std::string readableDate(UnixTime t) {
    const std::tm parts = localParts(t);
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return std::to_string(parts.tm_mday) + " " + months[parts.tm_mon] + " " +
           std::to_string(parts.tm_year + 1900);
}

std::string weekdayName(UnixTime t) {
    static const char* const names[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    return names[localParts(t).tm_wday];
}

std::optional<UnixTime> parseIsoDate(std::string_view text) {
    int year = 0;
    int month = 0;
    int day = 0;
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !readNumber(text, 0, 4, year) ||
        !readNumber(text, 5, 2, month) || !readNumber(text, 8, 2, day)) {
        return std::nullopt;
    }
    if (year < 1970 || month < 1 || month > 12 || day < 1 || day > 31) {
        return std::nullopt;
    }
    const UnixTime t = localMidnight(year, month, day);
    if (isoDate(t) != text) {
        return std::nullopt;
    }
    return t;
}

std::optional<UnixTime> parseTimestamp(std::string_view text) {
    long long seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (error == std::errc() && end == text.data() + text.size()) {
        return static_cast<UnixTime>(seconds);
    }
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':' || text[19] != 'Z' || !readNumber(text, 0, 4, year) ||
        !readNumber(text, 5, 2, month) || !readNumber(text, 8, 2, day) ||
        !readNumber(text, 11, 2, hour) || !readNumber(text, 14, 2, minute) ||
        !readNumber(text, 17, 2, second)) {
        return std::nullopt;
    }
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    return static_cast<UnixTime>(timegm(&parts));
}

} // namespace velmora::host
