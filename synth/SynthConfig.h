#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

// Every tunable of the synthesizer, with its unit.
namespace velmora::synth::config {

inline constexpr int sampleRate = 44100;            // frames per second
inline constexpr std::int64_t ticksPerWhole = 1920; // sequence time resolution
inline constexpr std::int64_t ticksPerQuarter = ticksPerWhole / 4;
inline constexpr std::int64_t ticksPerBeat = ticksPerWhole / 16; // one beat notice per sixteenth
inline constexpr double defaultTempo = 120.0;                    // quarter notes per minute
inline constexpr double minimumTempo = 1.0;
inline constexpr double maximumTempo = 2000.0;

// Track state at the start of every track.
inline constexpr int startOctave = 5;
inline constexpr int startLengthDivisor = 4;
inline constexpr int startVolume = 10;
inline constexpr int maximumVolume = 16;
inline constexpr int minimumOctave = 0;
inline constexpr int maximumOctave = 9;

// Compiler limits: keep an unrolled sequence and its numbers bounded.
inline constexpr std::size_t maximumEvents = 2'000'000;
inline constexpr std::int64_t maximumNumber = 1'000'000'000'000LL;
inline constexpr int defaultRepeatCount = 2;

// Rendering.
inline constexpr std::size_t maximumBlockFrames = 256; // longest span rendered at once
inline constexpr int voicesPerTrack = 2;               // the sounding note and one release tail
inline constexpr int maximumTrackVelocity = 128;
inline constexpr float masterGain = 0.5f;
inline constexpr float limiterKnee = 0.8f; // soft limiting starts above this level
inline constexpr std::chrono::milliseconds trackGainRamp{5}; // mute/velocity changes glide
inline constexpr std::chrono::milliseconds stopDeclick{10};  // a stopped sequence fades out
inline constexpr float bowedRoomSend = 0.3f; // how much of the bowed voice reaches the room
inline constexpr std::chrono::milliseconds roomTail{3000}; // the room runs this long after

// General MIDI bank.
inline constexpr std::string_view defaultSoundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
inline constexpr float soundFontGain = 1.0f;
inline constexpr int percussionChannel = 9; // never used for melodic tracks

// Offline rendering: silence after the end so the last notes ring out.
inline constexpr std::chrono::milliseconds offlineTail{300};

} // namespace velmora::synth::config
