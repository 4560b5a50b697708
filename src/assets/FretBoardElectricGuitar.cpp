#include "assets/FretBoardElectricGuitar.h"

namespace velmora {

BoardStyle FretBoardElectricGuitar::boardStyle() {
    BoardStyle s = BoardStyle::fretted();
    s.scaleLength = 2000;
    s.endTop = 14;
    s.endBottom = 200;
    s.woodEdge = QColor(0xc8, 0xa0, 0x68);
    s.woodLight = QColor(0xe8, 0xcc, 0x96);
    s.woodDark = QColor(0xd2, 0xaa, 0x6e);
    s.grain = QColor(0x9a, 0x6a, 0x32);
    s.grainAlpha = 0.22;
    s.headLight = QColor(0xe0, 0xc2, 0x8a);
    s.headDark = QColor(0xb0, 0x88, 0x50);
    s.inlayFrets = {3, 5, 7, 9, 12, 15, 17, 19, 21, 24};
    s.inlayColor = QColor(0x23, 0x1f, 0x20);
    return s;
}

FretBoardElectricGuitar::FretBoardElectricGuitar() : Board(boardStyle()) {}

} // namespace velmora
