#pragma once

#include <QString>

#include <pugixml.hpp>
#include <vector>

namespace velmora {

// One open string: letter, alteration (1, -1 or 0) and octave.
struct OpenString {
    QString step;
    int alter = 0;
    int octave = 0;

    // Pitch number (octave x 12 + semitone); the letter's table position plus the alteration.
    int pitch() const;
    bool operator==(const OpenString&) const = default;
};

// The strings of a routine, index 0 = string 1 (the highest-sounding string).
using Tuning = std::vector<OpenString>;

// Reads tunings from the two places a routine's tuning comes from.
class TuningReader {
public:
    TuningReader() = delete;

    // A tuning text ("G3-D4-A4-E5", lowest string first): each element's first character is
    // the letter, its second "#" (1) or "b" (-1), its last the octave digit.
    static Tuning fromText(const QString& text);
    // The staff-tuning elements of every measure of a tablature part; line L of n lines goes
    // to index n - L. Lines outside 1 to n leave their index as an empty string.
    static Tuning fromTablature(const pugi::xml_node& tablaturePart);
    // The staff-tuning elements of a tablature part, in document order.
    static std::vector<pugi::xml_node> staffTunings(const pugi::xml_node& tablaturePart);
};

} // namespace velmora
