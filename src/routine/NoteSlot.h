#pragma once

#include "model/ScoreEntry.h"

#include <QList>

#include <optional>
#include <pugixml.hpp>
#include <vector>

namespace velmora {

// What the later steps read of one note entry, gathered once: its written pitch (none for a
// rest), its chord group, its x, and its position attributes, written in place.
struct NoteSlot {
    int entry = 0; // position in the score entry list
    pugi::xml_node note;
    std::optional<int> pitch;
    int group = 0;
    int x = 0;
    pugi::xml_attribute fret;
    pugi::xml_attribute string;
    pugi::xml_attribute easyFret;
    pugi::xml_attribute easyString;

    // Slots of every note entry of a list whose notes carry the position attributes.
    static std::vector<NoteSlot> collect(const QList<ScoreEntry>& entries);
};

} // namespace velmora
