#pragma once

#include <map>

namespace velmora {

class ScoreSymbolItem;

// From score entry index to the scene items drawn for it: the head or rest on the notation
// staff, the tablature label and the position label.
struct ScoreItemMap {
    std::map<int, ScoreSymbolItem*> heads;
    std::map<int, ScoreSymbolItem*> labels;
    std::map<int, ScoreSymbolItem*> positions;

    void clear() {
        heads.clear();
        labels.clear();
        positions.clear();
    }
};

} // namespace velmora
