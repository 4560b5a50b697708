#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

// Every tunable of the synthesizer, with its unit.
namespace velmora::synth::config {

inline constexpr int kSampleRate = 44100;            // frames per second
inline constexpr std::int64_t kTicksPerWhole = 1920; // sequence time resolution
inline constexpr std::int64_t kTicksPerQuarter = kTicksPerWhole / 4;
inline constexpr std::int64_t kTicksPerBeat = kTicksPerWhole / 16; // one beat notice per sixteenth
inline constexpr double kDefaultTempo = 120.0;                     // quarter notes per minute
inline constexpr double kMinimumTempo = 1.0;
inline constexpr double kMaximumTempo = 2000.0;

// Track state at the start of every track.
inline constexpr int kStartOctave = 5;
inline constexpr int kStartLengthDivisor = 4;
inline constexpr int kStartVolume = 10;
inline constexpr int kMaximumVolume = 16;
inline constexpr int kMinimumOctave = 0;
inline constexpr int kMaximumOctave = 9;

// Compiler limits: keep an unrolled sequence and its numbers bounded.
inline constexpr std::size_t kMaximumEvents = 2'000'000;
inline constexpr std::int64_t kMaximumNumber = 1'000'000'000'000LL;
inline constexpr int kDefaultRepeatCount = 2;

// Rendering.
inline constexpr std::size_t kMaximumBlockFrames = 256; // longest span rendered at once
inline constexpr int kVoicesPerTrack = 2;               // the sounding note and one release tail
inline constexpr int kMaximumTrackVelocity = 128;
inline constexpr float kMasterGain = 0.5f;
inline constexpr float kLimiterKnee = 0.8f; // soft limiting starts above this level
inline constexpr std::chrono::milliseconds kTrackGainRamp{5}; // mute/velocity changes glide
inline constexpr std::chrono::milliseconds kStopDeclick{10};  // a stopped sequence fades out
inline constexpr float kBowedRoomSend = 0.3f; // how much of the bowed voice reaches the room
inline constexpr std::chrono::milliseconds kRoomTail{3000}; // the room runs this long after

// General MIDI bank.
inline constexpr std::string_view kDefaultSoundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
inline constexpr float kSoundFontGain = 1.0f;
inline constexpr int kPercussionChannel = 9;           // never used for melodic tracks
inline constexpr int kTrackChannels = 16;              // MIDI channels the tracks play on
inline constexpr std::size_t kPinnedPrograms = 15;     // programs a bank holds at most
inline constexpr std::size_t kChorusCheckVoices = 256; // FluidSynth's default polyphony
// The bank keeps rendering this long after its last note, so its reverb rings out.
inline constexpr std::chrono::milliseconds kSoundFontTail{3000};

// Offline rendering: silence after the end so the last notes ring out.
inline constexpr std::chrono::milliseconds kOfflineTail{300};

} // namespace velmora::synth::config
