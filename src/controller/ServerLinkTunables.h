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
inline constexpr std::chrono::milliseconds kProbeTimeout = 10s;
// A configuration answer or cache longer than this is damaged (a real one is about 1 KB).
inline constexpr int kMaxConfigChars = 256 * 1024;
// The support mailbox at the website host.
inline constexpr const char* kSupportMailbox = "support";

} // namespace velmora::server_link
