#pragma once

#include "platform/display/DisplayObject.h"

namespace velmora {

// The visible part of one fingerboard string (one bar, or two for a pair): a bar of the
// given length from x, shaded across its thickness, with a vertical glow whose opacity
// (glowAlpha, animatable) makes the string shine while it vibrates. Its shadow is the same
// kind of bar in see-through black (shadow = true). Bars are painted as rectangles, which
// stay cheap to repaint in part when the string is turned.
class StringLine : public DisplayObject {
    Q_OBJECT
    Q_PROPERTY(double glowAlpha READ glowAlpha WRITE setGlowAlpha)

public:
    StringLine(double x, double length, bool paired, bool shadow = false);

    double glowAlpha() const { return _glowAlpha; }
    void setGlowAlpha(double alpha);
    bool paired() const { return _paired; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    double _x;
    double _length;
    bool _paired;
    bool _shadow;
    double _glowAlpha = 0;
};

} // namespace velmora
