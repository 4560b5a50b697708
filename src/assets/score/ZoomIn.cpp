#include "assets/score/ZoomIn.h"

#include "assets/score/ScoreButtonColors.h"

namespace velmora {

ZoomIn::ZoomIn() {
    drawMagnifier(graphics(), true);
}

void ZoomIn::drawMagnifier(Graphics& g, bool plus) {
    using namespace score_buttons;
    g.clear();
    // Round plate.
    g.beginFill(QColor::fromRgb(kPlate));
    g.drawCircle(30, 30, 30);
    g.endFill();
    // Lens ring and handle.
    g.lineStyle(5, QColor::fromRgb(kInk));
    g.drawCircle(26, 26, 13);
    g.moveTo(36, 36);
    g.lineTo(46, 46);
    g.lineStyle(-1);
    // Plus or minus inside the lens.
    g.beginFill(QColor::fromRgb(kInk));
    g.drawRect(19, 24.5, 14, 3);
    if (plus)
        g.drawRect(24.5, 19, 3, 14);
    g.endFill();
}

} // namespace velmora
