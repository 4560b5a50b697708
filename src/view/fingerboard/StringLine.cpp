/*
 * Paints a string as one or two horizontal bars, the first centred on y = 0, each with an optional
 * glow beneath its shading. Everything but the glow opacity is fixed at construction. Changing
 * that opacity only asks for a repaint, because the bounding rectangle includes the glow's reach
 * even when the glow is off.
 */
#include "view/fingerboard/StringLine.h"

#include "view/fingerboard/FingerboardTunables.h"

#include <QLinearGradient>
#include <QPainter>

namespace velmora {

namespace cfg = fingerboard_config;

StringLine::StringLine(double x, double length, bool paired, bool shadow)
    : _x(x), _length(length), _paired(paired), _shadow(shadow) {}

void StringLine::setGlowAlpha(double alpha) {
    if (alpha == _glowAlpha)
        return;
    _glowAlpha = alpha;
    update();
}

QRectF StringLine::boundingRect() const {
    const double reach = cfg::kVibrationGlowBlur / 2 + 1;
    const double bottom = cfg::kStringThickness / 2 + (_paired ? cfg::kPairGap : 0);
    return QRectF(_x, -cfg::kStringThickness / 2 - reach, _length,
                  bottom + cfg::kStringThickness / 2 + 2 * reach);
}

void StringLine::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    const double h = cfg::kStringThickness;
    const int bars = _paired ? 2 : 1;
    for (int b = 0; b < bars; ++b) {
        const double top = -h / 2 + b * cfg::kPairGap;
        if (_glowAlpha > 0) {
            // Glow blurred only vertically, denser near the string.
            const double reach = cfg::kVibrationGlowBlur / 2;
            QLinearGradient glow(0, top - reach, 0, top + h + reach);
            QColor on = cfg::kWhite;
            on.setAlphaF(float(std::min(1.0, 0.35 * cfg::kVibrationGlowStrength) * _glowAlpha));
            QColor off = cfg::kWhite;
            off.setAlphaF(0);
            glow.setColorAt(0, off);
            // The stops are fractions of the whole glow height. With reach 5 and thickness 3 the
            // full colour holds from 5/13 to 8/13, exactly behind the bar, and fades to nothing at
            // both ends.
            glow.setColorAt(reach / (h + 2 * reach), on);
            glow.setColorAt((reach + h) / (h + 2 * reach), on);
            glow.setColorAt(1, off);
            painter->setBrush(glow);
            painter->drawRect(QRectF(_x, top - reach, _length, h + 2 * reach));
        }
        QLinearGradient shade(0, top, 0, top + h);
        if (_shadow) {
            shade.setColorAt(0, QColor(0, 0, 0, int(0.3 * 255)));
            shade.setColorAt(127.0 / 255, QColor(0, 0, 0, int(0.7 * 255)));
            shade.setColorAt(1, QColor(0, 0, 0, int(0.3 * 255)));
        } else {
            shade.setColorAt(20.0 / 255, cfg::kStringLight);
            shade.setColorAt(1, cfg::kStringDark);
        }
        painter->setBrush(shade);
        painter->drawRect(QRectF(_x, top, _length, h));
    }
    painter->restore();
}

} // namespace velmora
