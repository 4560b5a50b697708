#pragma once

#include "assets/fretBoard/Board.h"

namespace velmora {

// The fretboard of the ukulele: walnut, bone nut, dots.
class FretBoardUkulele : public Board {
    Q_OBJECT

public:
    FretBoardUkulele();

    static BoardStyle boardStyle();
};

} // namespace velmora
