#pragma once

#include "model/FretNote.h"
#include "model/ScoreEntry.h"

#include <QList>

#include <map>
#include <vector>

namespace velmora::score {

// Strings, fingers and hand positions as a teacher writes them: a dynamic-programming (Viterbi)
// search over the place of every note (its string and fret among those that sound its pitch),
// the hand's position and the last finger down, that minimises shifts (cheaper after a rest or
// an open string, where a phrase breathes, and by distance), stretches (a finger away from its
// place in the position), string crossings (more for each string skipped) and one finger taken
// to another fret or string, after the second stage of A. Maezawa, K. Itoyama, K. Komatani,
// T. Ogata, H. G. Okuno, "Automated Violin Fingering Transcription Through Analysis of an Audio
// Recording", Computer Music Journal 36(3), 2012: the cheapest path through a trellis of the
// places on the fingerboard of each note, with costs for the hand's moves between them. Two
// notes of a double stop never share a finger and stand on neighbouring strings, the lower
// note on the lower string; positions run up the whole fingerboard (E7 on the E string is the
// fourth finger in the 11th position).
class TeacherFingering {
public:
    TeacherFingering() = delete;

    struct Stop {
        int string = -1;   // -1: a rest or no place
        int fret = -1;     // 0: the open string
        int chord = 0;     // the chord group, 0 outside chords
        bool tied = false; // the end of a tie: the note before it goes on
    };
    struct Placed {
        int finger = -1;  // 0 for an open string, 1 to 4, -1 for none (the table's labels)
        bool low = false; // a semitone below the finger's place ("L2")
        int position = 0; // 1 to 12, 0 for an open string or none
        int string = -1;  // the place chosen, the stop's own where none is chosen
        int fret = -1;
    };
    // The strings the search chooses among: the pitch of each open string in semitones, string
    // 1 (the highest) first, each with the places 0 to frets - 1. With no strings every note
    // keeps the string and fret it has.
    struct Strings {
        std::vector<int> open;
        int frets = 0;
    };

    static std::vector<Placed> place(const std::vector<Stop>& stops, const Strings& strings);
    static std::vector<Placed> place(const std::vector<Stop>& stops) {
        return place(stops, Strings());
    }

    // The same over the notes of a score entry list (string and fret, or the easy ones), by
    // entry index.
    static std::map<int, Placed> placeEntries(const QList<ScoreEntry>& entries, bool easy,
                                              const Strings& strings);

    // The strings of a fret-name table ([string - 1][fret], sounding names such as "C#4");
    // none when a name does not read.
    static Strings stringsOf(const std::vector<std::vector<FretNote>>& fretNotes);

    // Where the first finger stands in a position, as frets above the open string.
    static int positionFret(int position);
};

} // namespace velmora::score
