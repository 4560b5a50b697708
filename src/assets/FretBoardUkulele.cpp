#include "assets/FretBoardUkulele.h"

namespace velmora {

BoardStyle FretBoardUkulele::boardStyle() {
    BoardStyle s = BoardStyle::fretted();
    s.scaleLength = 1500;
    s.endTop = 20;
    s.endBottom = 195;
    s.woodLight = QColor(0x5a, 0x3b, 0x27);
    s.woodDark = QColor(0x3b, 0x25, 0x17);
    s.woodEdge = QColor(0x6e, 0x4a, 0x31);
    s.inlayFrets = {5, 7, 10, 12, 15};
    return s;
}

FretBoardUkulele::FretBoardUkulele() : Board(boardStyle()) {}

} // namespace velmora
