#pragma once

#include <chrono>

// Tunables of the wait mode's follower.
namespace velmora::listening::follow {

using namespace std::chrono_literals;

// The follower reads the microphone this often.
inline constexpr std::chrono::milliseconds kHop = 10ms;
// A note is heard when its pitch holds this long without a break...
inline constexpr std::chrono::milliseconds kHold = 30ms;
// ...every reading of the run within this of the written note (vibrato swings further than
// the note's centre)...
inline constexpr double kReadingCents = 100.0;
// ...and the run's mean pitch within this of it.
inline constexpr double kAcceptCents = 50.0;
// The sound moved past may ring on into the next note: a neighbouring semitone played 40 cents
// toward it with vibrato swings within kAcceptCents of it for a while. So the hold counts
// from a new sound (a new stroke; a pitch coming into the tracker's search around the note;
// or a leap of kLeapCents between readings toward the note, a legato change, where vibrato
// moves at most 15 cents in 10 ms); the old sound is judged over kCarriedHold, a vibrato
// cycle and more, and never when it has the same pitch. kBreakHops readings in a row without
// a pitch near the note (silence, noise, another note) count as a dip of the level.
inline constexpr std::chrono::milliseconds kCarriedHold = 250ms;
// A new sound is judged over kHold for kFreshSound from its start (its readings spread no
// wider than kSteadyCents: no glide into it, no pitch on each side), then over kCarriedHold.
inline constexpr std::chrono::milliseconds kFreshSound = 100ms;
inline constexpr double kSteadyCents = 40.0;
inline constexpr int kBreakHops = 2;
inline constexpr double kLeapCents = 20.0;
// Quieter frames than this mean square count as silence (about -70 dBFS).
inline constexpr double kSilentEnergy = 1e-7;
// A repeated pitch needs a new stroke: its level falling below this share of its peak since
// the last move (a break in the note falls to silence) and rising above kStrokeRise of that
// peak again. A new stroke may be far quieter than the old note: rising this many times
// above the lowest level since the dip (mean squares: 4 is 6 dB) counts as well. A single
// reading that misses the pitch at the old level is no dip (kBreakHops of them are).
inline constexpr double kStrokeDip = 0.45;
inline constexpr double kStrokeRise = 0.7;
inline constexpr double kStrokeRebound = 4.0;
// A double stop's two tones are not periodic at either note's period. Played together they
// are heard by cancelling both: the residual x(t) - x(t+a) - x(t+b) + x(t+a+b) over the
// frame's energy, at the periods a and b of the two notes searched within kChordSearchCents,
// must fall below kChordResidual, and below kChordGain times the residual of cancelling
// either period alone (a single tone that one period half cancels is no double stop). A
// least residual at a band's end does not count; the lower period, refined between lags, is
// then judged like any reading against kAcceptCents. The search starts at each period's best
// lag alone and steps to the least residual of the pair. The frame is kChordPeriods periods
// of the lower note.
inline constexpr double kChordSearchCents = 70.0;
inline constexpr double kChordResidual = 0.3;
inline constexpr double kChordGain = 0.35;
// Half the lower period cancelling within this of the whole period means the pair sounds an
// octave up.
inline constexpr double kChordOctaveMargin = 0.12;
inline constexpr double kChordPeriods = 3.0;
// Pitches an expected note may be read against down to this (the tracker's ring is sized for
// the lowest expected note below it).
inline constexpr double kLowestTrackedHz = 60.0;

} // namespace velmora::listening::follow
