#pragma once

#include <QPointF>

#include <optional>

namespace velmora {

// Plane geometry on points in pixels.
class MyMath {
public:
    MyMath() = delete;

    // The crossing of segment a-b with segment c-d, each coordinate rounded to the nearest
    // whole number (halves upwards). None when a segment has no length, when a or b is the
    // very same point object as c or d, or when the segments do not cross.
    static std::optional<QPointF> intersection2Lines(const QPointF& a, const QPointF& b,
                                                     const QPointF& c, const QPointF& d);
    // Straight-line distance.
    static double distance2Points(const QPointF& a, const QPointF& b);
    // Mid point, each coordinate rounded to the nearest whole number (halves upwards).
    static QPointF midSegment(const QPointF& a, const QPointF& b);
};

} // namespace velmora
