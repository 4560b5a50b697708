#pragma once

#include "assets/fretBoard/Board.h"

namespace velmora {

// The fretboard of the bass guitar: long rosewood with pearl dots.
class FretBoardBassGuitar : public Board {
    Q_OBJECT

public:
    FretBoardBassGuitar();

    static BoardStyle boardStyle();
};

} // namespace velmora
