#pragma once

#include "assets/fretBoard/Board.h"

namespace velmora {

// The fretboard of the acoustic guitar: rosewood with pearl dots and binding.
class FretBoardAcousticGuitar : public Board {
    Q_OBJECT

public:
    FretBoardAcousticGuitar();

    static BoardStyle boardStyle();
};

} // namespace velmora
