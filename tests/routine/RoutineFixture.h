#pragma once

#include <pugixml.hpp>
#include <string>
#include <vector>

namespace velmora::test {

// A note of a fixture routine: pitch (step "" for a rest), duration in divisions, chord and
// tie marks, and its tablature position.
struct FixtureNote {
    std::string step;
    int octave = 4;
    int alter = 0; // written as <alter> when not 0
    int duration = 1;
    bool chord = false;
    int string = 0;
    int fret = 0;
    int x = 0;
    std::string tie;          // "", "start", "stop" or "stop start"
    bool measureRest = false; // rest measure="yes"
    bool alterZero = false;   // writes <alter>0</alter>
};

struct FixtureMeasure {
    FixtureMeasure(int w = 100, std::vector<FixtureNote> n = {}) : width(w), notes(std::move(n)) {}

    int width = 100;
    std::vector<FixtureNote> notes;
    bool clef = false;
    bool time = false;
};

// Builds a routine document: a notation part and a tablature part with the given tuning
// (lowest string first, as staff-tuning lines 1..n).
struct RoutineFixture {
    int divisions = 1;
    int beats = 4;
    int beatType = 4;
    std::vector<std::string> tuning{"G3", "D4", "A4", "E5"};
    std::vector<FixtureMeasure> measures;
    bool tablature = true;

    std::string xml() const;
    void load(pugi::xml_document& document) const;
};

// One measure of quarter-note-like notes in 4/4 with clef and time.
inline FixtureNote note(const std::string& step, int octave, int duration, int string = 0,
                        int fret = 0) {
    FixtureNote n;
    n.step = step;
    n.octave = octave;
    n.duration = duration;
    n.string = string;
    n.fret = fret;
    return n;
}
inline FixtureNote rest(int duration) {
    FixtureNote n;
    n.duration = duration;
    return n;
}
inline FixtureNote chordNote(FixtureNote n) {
    n.chord = true;
    return n;
}

} // namespace velmora::test
