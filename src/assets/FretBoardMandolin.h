#pragma once

#include "assets/fretBoard/Board.h"

namespace velmora {

// The fretboard of the mandolin and the bouzouki: rosewood, bone nut, nickel frets, dots.
class FretBoardMandolin : public Board {
    Q_OBJECT

public:
    FretBoardMandolin();

    static BoardStyle boardStyle();
};

} // namespace velmora
