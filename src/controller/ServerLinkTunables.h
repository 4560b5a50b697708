#pragma once

#include <chrono>

namespace velmora::server_link {

using namespace std::chrono_literals;

// Pause between two configuration attempts at the same host.
inline constexpr std::chrono::milliseconds kConfigRetryDelay = 1500ms;
// Attempts at the primary host before the backup host is tried.
inline constexpr int kConfigAttemptsBeforeBackup = 3;
// Out-of-service redirects followed in one run; a further one counts as a failed attempt.
inline constexpr int kMaxServiceRedirects = 5;
// The protocol probe gives up after this long and uses the plain prefix.
inline constexpr std::chrono::milliseconds kProbeTimeout = 3s;
// A configuration request without an answer after this long has failed.
inline constexpr std::chrono::milliseconds kConfigRequestTimeout = 3s;
// After this long from the first configuration request a cached configuration is applied
// at once, so that a silent host cannot hold the start (probe, configuration and update
// check fit in 15 s).
inline constexpr std::chrono::milliseconds kConfigDeadline = 6s;
// A configuration answer or cache longer than this is damaged (a real one is about 1 KB).
inline constexpr int kMaxConfigChars = 256 * 1024;
// The support mailbox at the website host.
inline constexpr const char* kSupportMailbox = "support";

} // namespace velmora::server_link
