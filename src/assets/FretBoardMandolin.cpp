#include "assets/FretBoardMandolin.h"

namespace velmora {

BoardStyle FretBoardMandolin::boardStyle() {
    BoardStyle s = BoardStyle::fretted();
    s.scaleLength = 1900;
    s.endTop = 18;
    s.endBottom = 197;
    s.inlayFrets = {5, 7, 10, 12, 15, 17};
    s.binding = true;
    s.bindingColor = QColor(0xf1, 0xea, 0xd8);
    return s;
}

FretBoardMandolin::FretBoardMandolin() : Board(boardStyle()) {}

} // namespace velmora
