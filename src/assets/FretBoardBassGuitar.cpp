#include "assets/FretBoardBassGuitar.h"

namespace velmora {

BoardStyle FretBoardBassGuitar::boardStyle() {
    BoardStyle s = BoardStyle::fretted();
    s.scaleLength = 2400;
    s.endTop = 17;
    s.endBottom = 198;
    s.wireWidth = 3.5;
    s.inlayFrets = {3, 5, 7, 9, 12, 15, 17, 19, 21, 24};
    return s;
}

FretBoardBassGuitar::FretBoardBassGuitar() : Board(boardStyle()) {}

} // namespace velmora
