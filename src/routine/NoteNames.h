#pragma once

#include <QString>
#include <QStringList>

#include <climits>
#include <optional>
#include <pugixml.hpp>

namespace velmora {

// The note-name tables and the pitch arithmetic of routine files: names are a table entry
// followed by an octave number (middle C is C4); pitch numbers are octave x 12 + semitone.
class NoteNames {
public:
    NoteNames() = delete;

    // A pitch that matches no place on the instrument (a letter outside A to G, no octave).
    static constexpr int unmatchable = INT_MIN;

    // "C", "C#", "D", ... "B" and "C", "Db", "D", ... "B", in semitone order from C.
    static const QStringList& sharps();
    static const QStringList& flats();

    // Semitone position (0 to 11) of a letter with accidental in sharps, else in flats.
    static std::optional<int> position(const QString& letterAndAccidental);
    // Name of a letter altered by alteration semitones: B#3 gives C4, Cb4 gives B3; sharps
    // for a positive alteration, flats otherwise. An unknown letter keeps its name.
    static QString noteAlter(const QString& letter, int octave, int alteration);
    // The sharp form of a name (Bb3 gives A#3); names outside the tables stay as they are.
    static QString sharpForm(const QString& name);
    // Name of a pitch number in sharp form (A#3 for 46).
    static QString sharpName(int pitch);

    // The pitch a note element is written at, or no value for a rest or an element that has
    // no pitch. A pitch that no table entry spells gives unmatchable.
    static std::optional<int> writtenPitch(const pugi::xml_node& note);
    // Semitone position of a one-letter step "A" to "G", or -1.
    static int letterPosition(const char* step);
    // The note's name as RoutineNote carries it: from noteAlter when the pitch has an alter,
    // otherwise letter + octave; "" for a rest or a note without a pitch.
    static QString noteName(const pugi::xml_node& note);
};

} // namespace velmora
