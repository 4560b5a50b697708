#pragma once

#include "assets/fretBoard/Board.h"

namespace velmora {

// The fretboard of the lute: pale fruitwood with tied gut frets.
class FretBoardLute : public Board {
    Q_OBJECT

public:
    FretBoardLute();

    static BoardStyle boardStyle();
};

} // namespace velmora
