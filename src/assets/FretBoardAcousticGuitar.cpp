#include "assets/FretBoardAcousticGuitar.h"

namespace velmora {

BoardStyle FretBoardAcousticGuitar::boardStyle() {
    BoardStyle s = BoardStyle::fretted();
    s.scaleLength = 2000;
    s.endTop = 12;
    s.endBottom = 200;
    s.inlayFrets = {3, 5, 7, 9, 12, 15, 17, 19, 21, 24};
    s.binding = true;
    s.bindingColor = QColor(0xf1, 0xea, 0xd8);
    return s;
}

FretBoardAcousticGuitar::FretBoardAcousticGuitar() : Board(boardStyle()) {}

} // namespace velmora
