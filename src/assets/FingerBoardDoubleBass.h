#pragma once

#include "assets/fretBoard/Board.h"

namespace velmora {

// The fingerboard of the double bass: long dark ebony, faint position lines.
class FingerBoardDoubleBass : public Board {
    Q_OBJECT

public:
    FingerBoardDoubleBass();

    static BoardStyle boardStyle();
};

} // namespace velmora
