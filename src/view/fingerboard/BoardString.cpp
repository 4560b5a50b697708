#include "view/fingerboard/BoardString.h"

#include "view/fingerboard/FingerboardTunables.h"
#include "view/fingerboard/StringLine.h"

#include <cmath>
#include <numbers>

namespace velmora {

namespace cfg = fingerboard_config;

BoardString::BoardString(QPointF p1, QPointF p2, bool paired) {
    setPos(0, p1.y());
    setRotation(std::atan2(p2.y() - p1.y(), p2.x() - p1.x()) * 180 / std::numbers::pi);
    const double length = p2.x() - p1.x();

    _shadow = addChild(new StringLine(p1.x() + cfg::kShadowStart, length, paired, true));
    _shadow->setPos(0, cfg::kShadowDrop);
    _line = addChild(new StringLine(p1.x(), length, paired));
}

} // namespace velmora
