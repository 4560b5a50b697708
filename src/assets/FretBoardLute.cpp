#include "assets/FretBoardLute.h"

namespace velmora {

BoardStyle FretBoardLute::boardStyle() {
    BoardStyle s = BoardStyle::fretted();
    s.scaleLength = 1900;
    s.endTop = 10;
    s.endBottom = 200;
    s.woodEdge = QColor(0x9a, 0x6e, 0x3e);
    s.woodLight = QColor(0xc9, 0x9e, 0x66);
    s.woodDark = QColor(0xa8, 0x7c, 0x48);
    s.grain = QColor(0x6a, 0x44, 0x20);
    s.grainAlpha = 0.2;
    s.headLight = QColor(0x8a, 0x5a, 0x2c);
    s.headDark = QColor(0x52, 0x32, 0x16);
    s.wireLight = QColor(0xb0, 0x8c, 0x5a);
    s.wireDark = QColor(0x6a, 0x4a, 0x28);
    s.wireWidth = 2.5;
    return s;
}

FretBoardLute::FretBoardLute() : Board(boardStyle()) {}

} // namespace velmora
