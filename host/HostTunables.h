#pragma once

#include <chrono>
#include <cstddef>

// Every tunable of the system host in one place.
namespace velmora::host {

// Worker threads; each serves one connection at a time (keep-alive included).
constexpr std::size_t WORKER_THREADS = 64;
// Connections waiting to be accepted; bursts beyond it wait a second for a SYN retry.
constexpr int LISTEN_BACKLOG = 1024;
// Idle keep-alive connections are dropped after this long.
constexpr std::chrono::seconds KEEP_ALIVE_TIMEOUT{2};
// Requests served on one keep-alive connection before it is closed, so that connections
// beyond WORKER_THREADS get their turn.
constexpr std::size_t KEEP_ALIVE_MAX_REQUESTS = 100;
// SQLite waits this long for a lock held by another process.
constexpr std::chrono::milliseconds DATABASE_BUSY_TIMEOUT{5000};

// Weeks offered in the report list, the current one first.
constexpr int REPORT_WEEKS = 7;
// Report images older than this are removed when new ones are made.
constexpr std::chrono::hours REPORT_IMAGE_LIFETIME{24};
// One logged practice duration above this counts as nothing (seconds).
constexpr double MAX_LOGGED_SECONDS = 24.0 * 3600.0;
// Routines shown in the plays and scores charts.
constexpr std::size_t CHART_MAX_ROUTINES = 8;

// Chart sizes in pixels.
constexpr int DAY_CHART_WIDTH = 570;
constexpr int DAY_CHART_HEIGHT = 495;
constexpr int ROUTINE_CHART_WIDTH = 900;
constexpr int ROUTINE_CHART_HEIGHT = 475;

} // namespace velmora::host
