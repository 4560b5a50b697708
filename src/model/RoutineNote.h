#pragma once

#include <QString>

namespace velmora {

// One note (or rest) of the loaded routine, in score order, as the player and the views see it.
struct RoutineNote {
    int x = 0;           // horizontal position in score coordinates
    QString step;        // "A".."G" after alteration; "" for a rest
    QString acc;         // "#", "b" or ""
    int octave = 0;      // after alteration (middle C in octave 4); 0 for a rest
    int chordIndex = 0;  // chord group number; 0 outside chords
    int type = 0;        // note value as divisor of a whole note (4 quarter, 12 triplet eighth)
    bool dot = false;    // one dot
    double duration = 0; // length in quarter notes
    bool tie = false;    // tied to the following note of the same pitch
    int fret = -1;       // -1: no position
    int string = -1;     // from 1 (highest); below 1 for a rest
    int easyFret = -1;   // easy position; -1 when none
    int easyString = -1;

    bool isRest() const { return step.isEmpty(); }
    bool operator==(const RoutineNote&) const = default;
};

} // namespace velmora
