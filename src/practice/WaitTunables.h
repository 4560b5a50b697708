#pragma once

#include <chrono>

// Tunables of the "Wait for me" mode.
namespace velmora::wait {

using namespace std::chrono_literals;

// The practice panel's time on the note is told again after this much.
inline constexpr std::chrono::milliseconds kTellEvery = 100ms;
// A following hears first this much of the sound heard last (before an end that moved on, or a
// stop): a note still ringing is then no new sound for the first note.
inline constexpr std::chrono::milliseconds kCarriedSound = 100ms;
// The summary names this many of the notes that took longest.
inline constexpr int kLongestShown = 3;

} // namespace velmora::wait
