/*
 * Turns stored practice and score rows into a list of recent weeks and into a report on one week
 * with two chart images. Both queries read half-open time ranges from the shared storage and pass
 * a database failure on as no value. The report path parses the date, loads the rows, summarises
 * them, draws the charts, stores these under random names and puts the names in the text. The
 * random generator is the only state changed here, and it has its own lock.
 */
#include "ReportService.h"

#include "ChartRenderer.h"
#include "HostTunables.h"
#include "WeekSummary.h"

#include <chrono>
#include <cstdio>
#include <regex>

namespace velmora::host {

ReportService::ReportService(Storage& store) : _store(store), _random(std::random_device{}()) {}

std::optional<std::string> ReportService::reportList(const std::string& variant, UnixTime now) {
    const UnixTime current = weekStart(now);
    // The current week counts as one of kReportWeeks, so the range starts one week less than that
    // number back and ends where next week begins.
    const UnixTime first = addDays(current, -7 * (kReportWeeks - 1));
    const UnixTime end = addDays(current, 7);
    const auto practice = _store.practice(variant, first, end);
    const auto scores = _store.scores(variant, first, end);
    if (!practice || !scores) {
        return std::nullopt;
    }

    std::string text;
    bool any = false;
    for (int week = 0; week < kReportWeeks; ++week) {
        const UnixTime start = addDays(current, -7 * week);
        const UnixTime stop = addDays(start, 7);
        bool active = false;
        for (const PracticeRow& row : *practice) {
            // A row exactly at stop belongs to the following week, so no row makes two weeks
            // active.
            active = active || (row.time >= start && row.time < stop);
        }
        for (const ScoreRow& row : *scores) {
            active = active || (row.time >= start && row.time < stop);
        }
        any = any || active;
        if (week > 0) {
            text += '\n';
        }
        text += isoDate(start) + '\n';
        // A week without rows keeps its date line and an empty label line, so the position of
        // later weeks does not shift.
        if (active) {
            text += "Week of " + readableDate(start);
        }
    }
    return any ? text : std::string("false");
}

std::optional<std::string> ReportService::report(const std::string& variant,
                                                 const std::string& startDate, UnixTime now,
                                                 bool& badDate) {
    const auto start = parseIsoDate(startDate);
    // Set on both outcomes: a caller that gets no value with badDate false knows the date was fine
    // and a later stage failed.
    badDate = !start;
    if (!start) {
        return std::nullopt;
    }
    const UnixTime stop = addDays(*start, 7);
    const auto practice = _store.practice(variant, *start, stop);
    const auto scores = _store.scores(variant, *start, stop);
    if (!practice || !scores) {
        return std::nullopt;
    }
    const WeekSummary week = summarizeWeek(*start, *practice, *scores);
    const auto dayChart = renderDayChart(week);
    const auto routineChart = renderRoutineChart(week);
    if (!dayChart || !routineChart) {
        return std::nullopt;
    }
    const std::string pageTwo = freshName(startDate, 2);
    const std::string pageThree = freshName(startDate, 3);
    const auto lifetime = std::chrono::duration_cast<std::chrono::seconds>(kReportImageLifetime);
    // Old images are removed here, as part of making a report. If the second save fails, the first
    // image stays stored until a later report finds it too old.
    if (!_store.removeImagesBefore(now - lifetime.count()) ||
        !_store.saveImage(pageTwo, now, *dayChart) ||
        !_store.saveImage(pageThree, now, *routineChart)) {
        return std::nullopt;
    }
    return reportText(week, pageTwo, pageThree);
}

bool ReportService::isImageName(const std::string& name) {
    static const std::regex pattern(R"(^week_\d{4}-\d{2}-\d{2}_[0-9a-f]{16}_p[23]\.png$)");
    return std::regex_match(name, pattern);
}

std::string ReportService::freshName(const std::string& date, int page) {
    std::uint64_t value = 0;
    {
        // The generator changes its state on each draw, so simultaneous reports must take turns.
        std::lock_guard lock(_mutex);
        value = _random();
    }
    // With a ten-character date the name has 39 characters, such as week_2024-01-01_ followed by
    // 16 hex digits and _p2.png. A change of this format must also be made in isImageName.
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, "week_%s_%016llx_p%d.png", date.c_str(),
                  static_cast<unsigned long long>(value), page);
    return buffer;
}

} // namespace velmora::host
