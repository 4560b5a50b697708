#pragma once

#include "platform/DisplayObject.h"

namespace velmora {

// The visible part of one fingerboard string (one bar, or two for a pair): a bar of the
// given length from x, shaded across its thickness, with a vertical glow whose opacity
// (glowAlpha, animatable) makes the string shine while it vibrates.
class StringLine : public DisplayObject {
    Q_OBJECT
    Q_PROPERTY(double glowAlpha READ glowAlpha WRITE setGlowAlpha)

public:
    StringLine(double x, double length, bool paired);

    double glowAlpha() const { return _glowAlpha; }
    void setGlowAlpha(double alpha);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    double _x;
    double _length;
    bool _paired;
    double _glowAlpha = 0;
};

} // namespace velmora
