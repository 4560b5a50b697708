#pragma once

// Costs of the teacher's fingering search (TeacherFingering), in units of one semitone's
// stretch of a middle finger.
namespace velmora::score_config {

inline constexpr double kTeacherLowCost = 0.3;         // a finger a semitone below its place
inline constexpr double kTeacherHighCost = 0.5;        // the second or third finger a semitone up
inline constexpr double kTeacherExtensionCost = 1.0;   // the first finger back, the fourth up
inline constexpr double kTeacherShiftCost = 4.0;       // a shift in the middle of a phrase
inline constexpr double kTeacherBreathShiftCost = 1.0; // a shift after a rest or open string
inline constexpr double kTeacherShiftPerFret = 0.3;    // and per fret of its distance
inline constexpr double kTeacherBreathShiftPerFret = 0.05; // the same after a breath
inline constexpr double kTeacherHeightCost = 0.05;         // per fret up the neck, for the lowest
// Per fret above the third position, for each string a stopped note lies below the highest
// (high positions are the top string's).
inline constexpr double kTeacherLowStringHeightCost = 0.1;
inline constexpr int kTeacherLowStringFreeFret = 5;
inline constexpr double kTeacherCrossingCost = 0.5;       // one finger taken to another string
inline constexpr double kTeacherSlideCost = 5.0;          // one finger at two frets of one string
inline constexpr double kTeacherStringCrossingCost = 0.6; // the bow to the next string
inline constexpr double kTeacherStringSkipCost = 1.0;     // and per string it passes over

} // namespace velmora::score_config
