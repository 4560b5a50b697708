#pragma once

#include <pugixml.hpp>

namespace velmora {

// One entry of the routine's score list: an element (clef, time, note or measure) and the x at
// which its measure starts (for a measure entry, the x of its closing bar line). The element
// lives in RoutineState::scoreDocument.
struct ScoreEntry {
    int startX = 0;
    pugi::xml_node xml;
};

} // namespace velmora
