#include "assets/FretBoardBanjo.h"

namespace velmora {

BoardStyle FretBoardBanjo::boardStyle() {
    BoardStyle s = BoardStyle::fretted();
    s.scaleLength = 1200;
    s.endTop = 22;
    s.endBottom = 193;
    s.woodLight = QColor(0x2e, 0x20, 0x1a);
    s.woodDark = QColor(0x1c, 0x13, 0x0f);
    s.inlayFrets = {3, 5, 7, 10, 12, 15, 17, 19, 22};
    s.shortStringPicture = true;
    s.shortStringPegX = 300;
    return s;
}

FretBoardBanjo::FretBoardBanjo() : Board(boardStyle()) {}

} // namespace velmora
