#pragma once

#include <chrono>
#include <cstddef>

// Every tunable of the system host in one place.
namespace velmora::host {

// Defaults of the connection options (--workers, --backlog, --request-timeout,
// --idle-timeout, --write-timeout).
// Worker threads; each answers one whole request at a time. Connections waiting for their
// request or idle between requests hold no worker.
constexpr std::size_t kWorkerThreads = 64;
// Connections waiting to be accepted; bursts beyond it wait a second for a SYN retry.
constexpr int kListenBacklog = 1024;
// The request line and headers must arrive whole within this, counted from the connection
// (or from the first byte of a further request on it); a connection that is slower is closed.
constexpr std::chrono::seconds kRequestTimeout{5};
// Idle keep-alive connections are closed after this long.
constexpr std::chrono::seconds kIdleTimeout{2};
// A client that accepts no byte of its answer for this long is dropped.
constexpr std::chrono::seconds kWriteTimeout{5};
// Requests served on one keep-alive connection before it is closed.
constexpr std::size_t kKeepAliveMaxRequests = 100;
// The request line and headers together; a longer head is refused (431).
constexpr std::size_t kRequestHeadMaxBytes = 16 * 1024;
// Byte ranges served in one answer; more, or overlapping ones, get the whole file once.
constexpr std::size_t kRangesPerRequestMax = 4;
// How often the connections waiting for a request are checked against their deadlines.
constexpr std::chrono::milliseconds kDeadlineCheckInterval{50};

// SQLite waits this long for a lock held by another process.
constexpr std::chrono::milliseconds kDatabaseBusyTimeout{5000};
// Threads writing the queued logs into PostgreSQL, each a transaction at a time.
constexpr std::size_t kPostgresLogWriters = 4;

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
