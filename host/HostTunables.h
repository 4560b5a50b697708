#pragma once

#include <chrono>
#include <cstddef>

// Every tunable of the system host in one place.
namespace velmora::host {

// Worker threads; each serves one connection at a time (keep-alive included).
constexpr std::size_t kWorkerThreads = 64;
// Connections waiting to be accepted; bursts beyond it wait a second for a SYN retry.
constexpr int kListenBacklog = 1024;
// Idle keep-alive connections are dropped after this long.
constexpr std::chrono::seconds kKeepAliveTimeout{2};
// Requests served on one keep-alive connection before it is closed, so that connections
// beyond kWorkerThreads get their turn.
constexpr std::size_t kKeepAliveMaxRequests = 100;
// SQLite waits this long for a lock held by another process.
constexpr std::chrono::milliseconds kDatabaseBusyTimeout{5000};

// Weeks offered in the report list, the current one first.
constexpr int kReportWeeks = 7;
// Report images older than this are removed when new ones are made.
constexpr std::chrono::hours kReportImageLifetime{24};
// One logged practice duration above this counts as nothing (seconds).
constexpr double kMaxLoggedSeconds = 24.0 * 3600.0;
// Routines shown in the plays and scores charts.
constexpr std::size_t kChartMaxRoutines = 8;

// Chart sizes in pixels.
constexpr int kDayChartWidth = 570;
constexpr int kDayChartHeight = 495;
constexpr int kRoutineChartWidth = 900;
constexpr int kRoutineChartHeight = 475;

} // namespace velmora::host
