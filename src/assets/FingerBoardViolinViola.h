#pragma once

#include "assets/fretBoard/Board.h"

namespace velmora {

// The fingerboard of the violin and the viola: ebony, an ebony nut, faint position lines.
class FingerBoardViolinViola : public Board {
    Q_OBJECT

public:
    FingerBoardViolinViola();

    static BoardStyle boardStyle();
};

} // namespace velmora
