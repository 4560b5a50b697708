#include "view/fingerboard/BoardString.h"

#include "view/fingerboard/FingerboardTunables.h"
#include "view/fingerboard/StringLine.h"

#include <QLinearGradient>

#include <cmath>
#include <numbers>

namespace velmora {

namespace cfg = fingerboard_config;

BoardString::BoardString(QPointF p1, QPointF p2, bool paired) {
    setPos(0, p1.y());
    setRotation(std::atan2(p2.y() - p1.y(), p2.x() - p1.x()) * 180 / std::numbers::pi);
    const double length = p2.x() - p1.x();
    const double h = cfg::kStringThickness;

    _shadow = addChild(new DisplayObject);
    _shadow->setPos(0, cfg::kShadowDrop);
    const int bars = paired ? 2 : 1;
    for (int b = 0; b < bars; ++b) {
        const double top = -h / 2 + b * cfg::kPairGap;
        QLinearGradient shade(0, top, 0, top + h);
        shade.setColorAt(0, QColor(0, 0, 0, int(0.3 * 255)));
        shade.setColorAt(127.0 / 255, QColor(0, 0, 0, int(0.7 * 255)));
        shade.setColorAt(1, QColor(0, 0, 0, int(0.3 * 255)));
        Graphics& g = _shadow->graphics();
        g.beginBrushFill(QBrush(shade));
        g.drawRect(p1.x() + cfg::kShadowStart, top, length, h);
        g.endFill();
    }
    _line = addChild(new StringLine(p1.x(), length, paired));
}

} // namespace velmora
