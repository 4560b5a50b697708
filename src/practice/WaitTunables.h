#pragma once

#include <chrono>

// Tunables of the "Wait for me" mode.
namespace velmora::wait {

using namespace std::chrono_literals;

// The practice panel's time on the note is told again after this much.
inline constexpr std::chrono::milliseconds kTellEvery = 100ms;
// A following that starts within kCarriedWithin of the end of the one before (the next routine,
// or the routine again with Loop) hears first this much of the sound heard last: a note still
// ringing is then no new sound for a first note of its pitch.
inline constexpr std::chrono::milliseconds kCarriedSound = 100ms;
inline constexpr std::chrono::milliseconds kCarriedWithin = 1000ms;
// The summary names this many of the notes that took longest.
inline constexpr int kLongestShown = 3;

} // namespace velmora::wait
