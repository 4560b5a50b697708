#include "controller/routine/NoteNames.h"

#include "controller/routine/XmlText.h"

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
    if (note.child("rest"))
        return std::nullopt;
    const pugi::xml_node pitch = note.child("pitch");
    if (!pitch)
        return std::nullopt;
    const std::optional<int> base = position(xmltext::childText(pitch, "step"));
    bool octaveOk = false;
    const int octave = xmltext::wholeNumber(xmltext::childText(pitch, "octave"), &octaveOk);
    if (!base || !octaveOk)
        return unmatchable;
    const int alter =
        pitch.child("alter") ? xmltext::wholeNumber(xmltext::childText(pitch, "alter")) : 0;
    return octave * 12 + *base + alter;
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
