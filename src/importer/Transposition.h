#pragma once

#include <QString>

#include <optional>
#include <pugixml.hpp>

namespace velmora::importer {

// How a part's written notes map to its sound, as MusicXML's <transpose> gives it: the
// interval (letter steps and semitones, with the octave change) is added to the written pitch
// to get the sounding pitch, and to the key signature likewise. An octave clef
// (<clef-octave-change>) only says where the clef puts the written pitches on the staff and
// changes no pitch. (The MusicXML 4.0 reference: the <transpose>, <diatonic>, <chromatic>,
// <octave-change>, <double> and <clef-octave-change> elements.)
//
// A note moves by the letter steps (the octave carried) and takes the alteration that makes
// up the semitones, so a B-flat part's written D sounds C and its F sharp E. The key moves by
// 7 x semitones - 12 x steps fifths; a key past seven sharps or flats is spelled as its
// enharmonic twelve fifths away, and the notes move by one letter step more or less to match
// it. A sounding note past a double sharp or flat is spelled on the next letter.
struct Transposition {
    int steps = 0;     // letter steps, octave change included
    int semitones = 0; // octave change included
    int doubling = 0;  // a <double/>: -1 an octave below, 1 above, 0 none
    bool operator==(const Transposition&) const = default;

    struct Pitch {
        QString step; // "A" to "G"
        int alter = 0;
        int octave = 0;
        bool operator==(const Pitch&) const = default;
    };

    // The transposition an <attributes> element sets for staff 1 (a <transpose> without a
    // staff number, or numbered 1); none when it sets none. Without <diatonic> the steps are
    // the usual spelling of the semitones (2 a major second, 6 an augmented fourth ...).
    static std::optional<Transposition> of(const pugi::xml_node& attributes);

    // The sounding key of a written one (fifths, -7 to 7).
    int keyOf(int fifths) const;
    // The sounding pitch of a written one (alter -2 to 2) under the written key `fifths`.
    Pitch apply(const Pitch& written, int fifths) const;

private:
    // The letter steps in the written key `fifths`, moved one way or the other when the
    // sounding key is spelled enharmonically.
    int stepsIn(int fifths) const;
};

} // namespace velmora::importer
