#include "assets/fretBoard/Wire.h"

#include <QLinearGradient>

namespace velmora {

Wire::Wire(double length, double width, QColor light, QColor dark, double alpha) : _length(length) {
    // Lit from the nut side: a bright edge fading into the shaded one.
    QLinearGradient shade(-width / 2, 0, width / 2, 0);
    light.setAlphaF(float(alpha));
    dark.setAlphaF(float(alpha));
    shade.setColorAt(0, light);
    shade.setColorAt(0.45, light);
    shade.setColorAt(1, dark);
    Graphics& g = graphics();
    g.beginBrushFill(QBrush(shade));
    g.drawRect(-width / 2, 0, width, length);
    g.endFill();
}

} // namespace velmora
