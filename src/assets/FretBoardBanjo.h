#pragma once

#include "assets/fretBoard/Board.h"

namespace velmora {

// The fretboard of the banjo; its second picture shows the short string's peg at the fifth fret.
class FretBoardBanjo : public Board {
    Q_OBJECT

public:
    FretBoardBanjo();

    static BoardStyle boardStyle();
};

} // namespace velmora
