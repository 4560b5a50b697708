#pragma once

#include "assets/fretBoard/Board.h"

namespace velmora {

// The fingerboard of the cello: broad ebony with a warm edge, faint position lines.
class FingerBoardCello : public Board {
    Q_OBJECT

public:
    FingerBoardCello();

    static BoardStyle boardStyle();
};

} // namespace velmora
