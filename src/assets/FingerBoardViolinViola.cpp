#include "assets/FingerBoardViolinViola.h"

namespace velmora {

BoardStyle FingerBoardViolinViola::boardStyle() {
    BoardStyle s = BoardStyle::bowed();
    s.endTop = 16;
    s.endBottom = 199;
    s.woodEdge = QColor(0x3a, 0x34, 0x30);
    s.woodLight = QColor(0x24, 0x21, 0x1f);
    s.woodDark = QColor(0x14, 0x12, 0x11);
    s.grain = QColor(0x8a, 0x7f, 0x75);
    s.grainAlpha = 0.16;
    s.headLight = QColor(0x9a, 0x4a, 0x1c);
    s.headDark = QColor(0x4a, 0x1f, 0x0b);
    s.nutLight = QColor(0x5e, 0x56, 0x50);
    s.nutDark = QColor(0x1c, 0x19, 0x17);
    s.nutWidth = 7;
    s.endWire = QColor(0x6d, 0x65, 0x5e);
    return s;
}

FingerBoardViolinViola::FingerBoardViolinViola() : Board(boardStyle()) {}

} // namespace velmora
