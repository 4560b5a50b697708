#pragma once

#include "engraving/ScorePrimitives.h"
#include "view/score/ScoreItemMap.h"

namespace velmora {

class DisplayObject;
class ScoreSymbolItem;

// Turns an engraved layout into scene items: each staff's own drawing (beams, ties) and its
// child symbols and lines, recording the items of every score entry in the map.
class ScoreSceneBuilder {
public:
    static void build(const score::ScoreLayout& layout, DisplayObject* notation,
                      DisplayObject* tablature, ScoreItemMap& map);
    // One symbol with its own drawing and children, placed as the glyph says.
    static ScoreSymbolItem* makeSymbol(const score::Glyph& glyph);

private:
    static void buildStaff(const score::StaffLayout& staff, DisplayObject* target, bool notation,
                           ScoreItemMap& map);
};

} // namespace velmora
