#pragma once

#include "assets/fretBoard/Board.h"

namespace velmora {

// The fretboard of the electric guitar: maple with black dots.
class FretBoardElectricGuitar : public Board {
    Q_OBJECT

public:
    FretBoardElectricGuitar();

    static BoardStyle boardStyle();
};

} // namespace velmora
