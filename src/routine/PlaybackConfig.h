#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>

// Tunables of routine reading and playback.
namespace velmora::playback {

// The PROGRESS unit (sixteenths per whole note); sequence time is the synthesizer's ticks.
inline constexpr std::int64_t sixteenthsPerWhole = 16;

// Trigger numbers: note k carries k on its string track and "999" + k on its shadow track.
// Numbers up to plainTriggerLimit - 1 are plain note indexes; larger string-track numbers
// (routines with more entries) are written "998" + k so they never read as shadow numbers.
inline constexpr std::int64_t plainTriggerLimit = 1000;
inline constexpr const char* shadowTriggerPrefix = "999";
inline constexpr const char* largeTriggerPrefix = "998";
inline constexpr int triggerPrefixLength = 3;

// Fade at the end of a routine.
inline constexpr double endFadeSeconds = 0.2;

// Metronome track: volume and the octaves of the accented and the plain click.
inline constexpr int metronomeVolume = 3;

// x offset of a time signature drawn beside a clef in the same attributes element.
inline constexpr int timeAfterClefOffset = 32;

// Fret limit forced by an alternate tuning other than the standard one.
inline constexpr int alternateTuningFretLimit = 24;

// Bounds that keep damaged routines from exhausting memory: positions per string, and the
// beats and beat type written into the metronome track.
inline constexpr int maximumFretLimit = 128;
inline constexpr int maximumMetronomeBeats = 64;
inline constexpr int maximumMetronomeBeatType = 64;

// Sound modes (the METRONOME data).
inline constexpr int soundMusic = 0;
inline constexpr int soundMetro = 1;
inline constexpr int soundMix = 2;
inline constexpr int soundMute = 3;

// General MIDI programs of the "bowed" and "plucked" voices (counted from 0). The bowed voice
// is the variant's own bowed instrument: 42 is the cello, so a violin plays 40.
inline constexpr int bowedProgram = 42;
inline constexpr int pluckedProgram = 26;
constexpr int bowedProgramFor(std::string_view variant) {
    if (variant == "violin" || variant == "fiddle")
        return 40;
    if (variant == "viola")
        return 41;
    if (variant == "doublebass")
        return 43;
    return bowedProgram;
}
// Percussion voice of the "subdivision" voice.
inline constexpr int subdivisionVoice = 29;

} // namespace velmora::playback
