#include "routine/NoteSlot.h"

#include "routine/NoteNames.h"

#include <cstring>
#include <utility>

namespace velmora {

std::vector<NoteSlot> NoteSlot::collect(const QList<ScoreEntry>& entries) {
    std::vector<NoteSlot> noteSlots;
    noteSlots.reserve(std::size_t(entries.size()));
    for (qsizetype p = 0; p < entries.size(); ++p) {
        pugi::xml_node note = entries[p].xml;
        if (std::strcmp(note.name(), "note") != 0)
            continue;
        NoteSlot s;
        s.entry = int(p);
        s.note = note;
        s.pitch = NoteNames::writtenPitch(note);
        const pugi::xml_node chord = note.child("chord");
        s.group = chord ? chord.attribute("index").as_int(0) : 0;
        for (pugi::xml_attribute a = note.first_attribute(); a; a = a.next_attribute()) {
            const char* n = a.name();
            if (std::strcmp(n, "fret") == 0)
                s.fret = a;
            else if (std::strcmp(n, "string") == 0)
                s.string = a;
            else if (std::strcmp(n, "easyFret") == 0)
                s.easyFret = a;
            else if (std::strcmp(n, "easyString") == 0)
                s.easyString = a;
            else if (std::strcmp(n, "x") == 0)
                s.x = a.as_int(0);
        }
        for (auto [attr, name] :
             {std::pair{&s.fret, "fret"}, std::pair{&s.string, "string"},
              std::pair{&s.easyFret, "easyFret"}, std::pair{&s.easyString, "easyString"}})
            if (!*attr) {
                *attr = note.append_attribute(name);
                attr->set_value(-1);
            }
        noteSlots.push_back(s);
    }
    return noteSlots;
}

} // namespace velmora
