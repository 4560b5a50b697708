#pragma once

#include <optional>
#include <pugixml.hpp>

namespace velmora::importer {

// How a part's written notes map to its sound, as MusicXML's <transpose> gives it: the
// chromatic interval plus the octave change is added to the written pitch to get the sounding
// pitch. An octave clef (<clef-octave-change>) only says where the clef puts the written
// pitches on the staff and changes no pitch. (The MusicXML 4.0 reference: the <transpose>,
// <octave-change> and <clef-octave-change> elements.)
struct Transposition {
    int octaves = 0;   // whole octaves of the interval
    int semitones = 0; // what is left within the octave, -11 to 11
    bool operator==(const Transposition&) const = default;

    // The transposition an <attributes> element sets for staff 1 (a <transpose> without a
    // staff number, or numbered 1); none when it sets none.
    static std::optional<Transposition> of(const pugi::xml_node& attributes);
};

} // namespace velmora::importer
