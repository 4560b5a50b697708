#pragma once

#include <chrono>

// Tunables of the live output.
namespace velmora::synth::qtconfig {

inline constexpr int kDeviceBufferFrames = 1024;              // about 23 ms at 44 100 Hz
inline constexpr std::chrono::milliseconds kPumpPeriod{4};    // audio thread top-up timer
inline constexpr std::chrono::milliseconds kDeliverPeriod{4}; // notification timer
inline constexpr std::chrono::milliseconds kNullPeriod{5};    // null output clock

} // namespace velmora::synth::qtconfig
