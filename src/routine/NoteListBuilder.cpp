#include "routine/NoteListBuilder.h"

#include "routine/NoteNames.h"
#include "routine/XmlText.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace velmora {

namespace {

// Letters and accidentals of the name tables as shared texts, so names cost no allocation.
struct NameParts {
    QString step[12];
    QString acc[12];
};

NameParts split(const QStringList& names) {
    NameParts p;
    for (int i = 0; i < 12; ++i) {
        p.step[i] = names[i].left(1);
        p.acc[i] = names[i].mid(1, 1);
    }
    return p;
}

const NameParts& parts(bool sharp) {
    static const NameParts tables[2] = {split(NoteNames::flats()), split(NoteNames::sharps())};
    return tables[sharp ? 1 : 0];
}

// The octave as the name's last character reads.
int lastDigit(int octave) {
    return (octave < 0 ? -octave : octave) % 10;
}

void setName(RoutineNote& r, const pugi::xml_node& note) {
    pugi::xml_node pitch;
    for (pugi::xml_node c = note.first_child(); c; c = c.next_sibling()) {
        if (std::strcmp(c.name(), "rest") == 0)
            return;
        if (!pitch && std::strcmp(c.name(), "pitch") == 0)
            pitch = c;
    }
    if (!pitch)
        return;
    const int base = NoteNames::letterPosition(pitch.child("step").child_value());
    const pugi::xml_node alter = pitch.child("alter");
    if (base < 0) {
        // A step outside A to G: the name as written, read by character.
        const QString name = NoteNames::noteName(note);
        r.step = name.left(1);
        if (name.size() > 1 && (name[1] == QLatin1Char('#') || name[1] == QLatin1Char('b')))
            r.acc = name.mid(1, 1);
        r.octave = xmltext::wholeNumber(name.right(1));
        return;
    }
    const int octave = xmltext::childWhole(pitch, "octave");
    if (!alter) {
        r.step = parts(true).step[base];
        r.octave = lastDigit(octave);
        return;
    }
    const int alteration = xmltext::wholeNumber(alter.child_value());
    const int result = base + alteration;
    const int shift = result >= 0 ? result / 12 : -((-result + 11) / 12);
    const int index = result - shift * 12;
    const NameParts& table = parts(alteration > 0);
    r.step = table.step[index];
    r.acc = table.acc[index];
    r.octave = lastDigit(octave + shift);
}

// Name, value and tie: what only the note element holds.
void setValue(RoutineNote& r, const pugi::xml_node& note, int divisions) {
    setName(r, note);
    const long long d = xmltext::childWhole(note, "duration");
    const long long whole = 4LL * divisions;
    if (d > 0 && whole > 0) {
        const long long type = whole % d == 0 ? whole / d : (3 * whole) / (2 * d);
        r.dot = whole % d != 0;
        r.type = int(std::min<long long>(type, INT_MAX));
    }
    r.duration = divisions > 0 ? double(d) / double(divisions) : 0.0;
    for (pugi::xml_node tie : note.children("tie"))
        if (std::strcmp(tie.attribute("type").value(), "start") == 0)
            r.tie = true;
}

} // namespace

RoutineNote NoteListBuilder::xmlToNote(const pugi::xml_node& note, int divisions) {
    RoutineNote r;
    r.x = note.attribute("x").as_int(0);
    const pugi::xml_node chord = note.child("chord");
    r.chordIndex = chord ? chord.attribute("index").as_int(0) : 0;
    setValue(r, note, divisions);
    r.fret = note.attribute("fret").as_int(-1);
    r.string = note.attribute("string").as_int(-1);
    r.easyFret = note.attribute("easyFret").as_int(-1);
    r.easyString = note.attribute("easyString").as_int(-1);
    return r;
}

QList<RoutineNote> NoteListBuilder::build(const QList<ScoreEntry>& entries, int divisions) {
    QList<RoutineNote> notes;
    notes.reserve(entries.size());
    for (const ScoreEntry& e : entries)
        if (std::strcmp(e.xml.name(), "note") == 0)
            notes.append(xmlToNote(e.xml, divisions));
    return notes;
}

QList<RoutineNote> NoteListBuilder::build(const std::vector<NoteSlot>& noteSlots, int divisions) {
    QList<RoutineNote> notes;
    notes.reserve(qsizetype(noteSlots.size()));
    for (const NoteSlot& s : noteSlots) {
        RoutineNote r;
        r.x = s.x;
        r.chordIndex = s.group;
        setValue(r, s.note, divisions);
        r.fret = s.fret.as_int(-1);
        r.string = s.string.as_int(-1);
        r.easyFret = s.easyFret.as_int(-1);
        r.easyString = s.easyString.as_int(-1);
        notes.append(r);
    }
    return notes;
}

} // namespace velmora
