/*
 * Paints the marker's disc in layers: halo, rim, shaded body, then the optional ring on top. The
 * setters skip equal values and otherwise schedule a repaint; paint reads tint, glow and ring
 * afresh each time.
 */
#include "assets/fretBoard/NoteBck.h"

#include "assets/fretBoard/ArtColors.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

namespace velmora {

NoteBck::NoteBck() {
    setName(QStringLiteral("bck"));
}

void NoteBck::setTint(std::optional<QColor> color) {
    if (color == _tint)
        return;
    _tint = color;
    update();
}

void NoteBck::setGlow(std::optional<Glow> glow) {
    if (glow == _glow)
        return;
    // Only the glow changes the bounds, so the scene must be told before it does. Tint and ring
    // stay within kRadius and need just an update.
    prepareGeometryChange();
    _glow = glow;
    update();
}

void NoteBck::setRing(std::optional<QColor> color) {
    if (color == _ring)
        return;
    _ring = color;
    update();
}

QRectF NoteBck::boundingRect() const {
    double reach = kRadius + 1;
    // Keeps 1 px beyond the halo drawn in paint. With both blurs at 12 the halo reaches 25 and the
    // bounds 26; change the two formulas together.
    if (_glow)
        reach += std::max(_glow->blurX, _glow->blurY) / 2 + 2;
    return QRectF(-reach, -reach, 2 * reach, 2 * reach);
}

void NoteBck::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    if (_glow && _glow->alpha > 0) {
        const double reach = kRadius + std::max(_glow->blurX, _glow->blurY) / 2 + 2;
        QRadialGradient halo(QPointF(0, 0), reach);
        QColor inner = _glow->color;
        // Strength 2 gives a density of 0.6, and from about 3.3 upwards it stays at 1. Alpha is
        // multiplied in after the clamp, so it must itself lie between 0 and 1.
        inner.setAlphaF(float(std::clamp(0.3 * _glow->strength, 0.0, 1.0) * _glow->alpha));
        QColor outer = _glow->color;
        outer.setAlphaF(0);
        halo.setColorAt(0, inner);
        // Full density up to the disc's edge, then a fade to clear. For a reach of 25 the fade
        // starts at 17 / 25 = 0.68.
        halo.setColorAt(kRadius / reach, inner);
        halo.setColorAt(1, outer);
        painter->setBrush(halo);
        painter->drawEllipse(QPointF(0, 0), reach, reach);
    }
    const QColor body = _tint.value_or(art::kMarkerBody);
    const QColor ring = _tint ? _tint->lighter(125) : art::kMarkerRing;
    painter->setBrush(ring);
    painter->drawEllipse(QPointF(0, 0), kRadius, kRadius);
    // The body with a faint light from above.
    QRadialGradient shade(QPointF(0, -5), kRadius + 4);
    shade.setColorAt(0, body.lighter(112));
    shade.setColorAt(1, body);
    painter->setBrush(shade);
    // The smaller radius leaves 1.6 px of the rim colour visible.
    painter->drawEllipse(QPointF(0, 0), kRadius - 1.6, kRadius - 1.6);
    if (_ring) {
        constexpr double kRingWidth = 4;
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(*_ring, kRingWidth));
        // The pen is centred on its path, so a radius of 15 with width 4 covers 13 to 17 and ends
        // at the disc's edge.
        painter->drawEllipse(QPointF(0, 0), kRadius - kRingWidth / 2, kRadius - kRingWidth / 2);
    }
    painter->restore();
}

} // namespace velmora
