#include "routine/NoteNames.h"

#include "routine/XmlText.h"

#include <cstring>

namespace velmora {

namespace {

int floorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
int floorMod(int a, int b) {
    return a - floorDiv(a, b) * b;
}

} // namespace

const QStringList& NoteNames::sharps() {
    static const QStringList table = {"C",  "C#", "D",  "D#", "E",  "F",
                                      "F#", "G",  "G#", "A",  "A#", "B"};
    return table;
}

const QStringList& NoteNames::flats() {
    static const QStringList table = {"C",  "Db", "D",  "Eb", "E",  "F",
                                      "Gb", "G",  "Ab", "A",  "Bb", "B"};
    return table;
}

std::optional<int> NoteNames::position(const QString& letterAndAccidental) {
    int i = int(sharps().indexOf(letterAndAccidental));
    if (i < 0)
        i = int(flats().indexOf(letterAndAccidental));
    if (i < 0)
        return std::nullopt;
    return i;
}

QString NoteNames::noteAlter(const QString& letter, int octave, int alteration) {
    const std::optional<int> base = position(letter);
    if (!base)
        return letter + QString::number(octave);
    const int result = *base + alteration;
    octave += floorDiv(result, 12);
    const QStringList& table = alteration > 0 ? sharps() : flats();
    return table[floorMod(result, 12)] + QString::number(octave);
}

QString NoteNames::sharpForm(const QString& name) {
    int split = int(name.size());
    while (split > 0 && (name[split - 1].isDigit() || name[split - 1] == QLatin1Char('-')))
        --split;
    const std::optional<int> pos = position(name.left(split));
    if (!pos || split == name.size())
        return name;
    return sharps()[*pos] + name.mid(split);
}

QString NoteNames::sharpName(int pitch) {
    return sharps()[floorMod(pitch, 12)] + QString::number(floorDiv(pitch, 12));
}

std::optional<int> NoteNames::writtenPitch(const pugi::xml_node& note) {
    pugi::xml_node pitch;
    for (pugi::xml_node c = note.first_child(); c; c = c.next_sibling()) {
        const char* name = c.name();
        if (std::strcmp(name, "rest") == 0)
            return std::nullopt;
        if (!pitch && std::strcmp(name, "pitch") == 0)
            pitch = c;
    }
    if (!pitch)
        return std::nullopt;
    const int base = letterPosition(pitch.child("step").child_value());
    bool octaveOk = false;
    const int octave = xmltext::childWhole(pitch, "octave", &octaveOk);
    if (base < 0 || !octaveOk)
        return unmatchable;
    const pugi::xml_node alter = pitch.child("alter");
    // Wide: an octave or alter far out of range must not wrap round to a playable pitch.
    const long long value =
        octave * 12LL + base + (alter ? xmltext::wholeNumber(alter.child_value()) : 0);
    if (value <= INT_MIN || value > INT_MAX)
        return unmatchable;
    return int(value);
}

int NoteNames::letterPosition(const char* step) {
    if (!step[0] || step[1])
        return -1;
    switch (step[0]) {
    case 'C':
        return 0;
    case 'D':
        return 2;
    case 'E':
        return 4;
    case 'F':
        return 5;
    case 'G':
        return 7;
    case 'A':
        return 9;
    case 'B':
        return 11;
    default:
        return -1;
    }
}

QString NoteNames::noteName(const pugi::xml_node& note) {
    if (note.child("rest"))
        return QString();
    const pugi::xml_node pitch = note.child("pitch");
    if (!pitch)
        return QString();
    const QString step = xmltext::childText(pitch, "step");
    const QString octave = xmltext::childText(pitch, "octave");
    if (pitch.child("alter"))
        return noteAlter(step, xmltext::wholeNumber(octave),
                         xmltext::wholeNumber(xmltext::childText(pitch, "alter")));
    return step + octave;
}

} // namespace velmora
