#include "assets/score/Arrow.h"

#include "assets/score/ScoreButtonColors.h"

namespace velmora {

Arrow::Arrow() {
    using namespace score_buttons;
    Graphics& g = graphics();
    g.beginFill(QColor::fromRgb(kArrowPlate));
    g.drawRoundRect(0, 0, 60, 80, 24, 24);
    g.endFill();
    g.beginFill(QColor::fromRgb(kInk));
    g.moveTo(20, 18);
    g.lineTo(44, 40);
    g.lineTo(20, 62);
    g.endFill();
}

} // namespace velmora
