#include "controller/routine/NoteListBuilder.h"

#include "controller/routine/NoteNames.h"
#include "controller/routine/XmlText.h"

#include <string_view>

namespace velmora {

RoutineNote NoteListBuilder::xmlToNote(const pugi::xml_node& note, int divisions) {
    RoutineNote r;
    r.x = note.attribute("x").as_int(0);
    const QString name = NoteNames::noteName(note);
    if (!name.isEmpty()) {
        r.step = name.left(1);
        if (name.size() > 1 && (name[1] == QLatin1Char('#') || name[1] == QLatin1Char('b')))
            r.acc = name.mid(1, 1);
        r.octave = xmltext::wholeNumber(name.right(1));
    }
    const pugi::xml_node chord = note.child("chord");
    r.chordIndex = chord ? chord.attribute("index").as_int(0) : 0;

    const int d = xmltext::wholeNumber(xmltext::childText(note, "duration"));
    const int whole = 4 * divisions;
    if (d > 0 && whole > 0) {
        if (whole % d == 0) {
            r.type = whole / d;
            r.dot = false;
        } else {
            r.type = (3 * whole) / (2 * d);
            r.dot = true;
        }
    }
    r.duration = divisions > 0 ? double(d) / double(divisions) : 0.0;
    for (pugi::xml_node tie : note.children("tie"))
        if (std::string_view(tie.attribute("type").value()) == "start")
            r.tie = true;
    r.fret = note.attribute("fret").as_int(-1);
    r.string = note.attribute("string").as_int(-1);
    r.easyFret = note.attribute("easyFret").as_int(-1);
    r.easyString = note.attribute("easyString").as_int(-1);
    return r;
}

QList<RoutineNote> NoteListBuilder::build(const QList<ScoreEntry>& entries, int divisions) {
    QList<RoutineNote> notes;
    for (const ScoreEntry& e : entries)
        if (std::string_view(e.xml.name()) == "note")
            notes.append(xmlToNote(e.xml, divisions));
    return notes;
}

} // namespace velmora
