#include "util/MyMath.h"

#include <cmath>

namespace velmora {

namespace {

double roundHalfUp(double value) {
    return std::floor(value + 0.5);
}

} // namespace

std::optional<QPointF> MyMath::intersection2Lines(const QPointF& a, const QPointF& b,
                                                  const QPointF& c, const QPointF& d) {
    if (a == b || c == d)
        return std::nullopt;
    if (&a == &c || &a == &d || &b == &c || &b == &d)
        return std::nullopt;

    // Frame with its origin at a and a->b as the x axis.
    const double bx = b.x() - a.x();
    const double by = b.y() - a.y();
    const double len = std::hypot(bx, by);
    const double u = bx / len;
    const double v = by / len;
    const double cx = c.x() - a.x();
    const double cy = c.y() - a.y();
    const double dx = d.x() - a.x();
    const double dy = d.y() - a.y();
    const double c1x = cx * u + cy * v;
    const double c1y = cy * u - cx * v;
    const double d1x = dx * u + dy * v;
    const double d1y = dy * u - dx * v;

    if ((c1y < 0 && d1y < 0) || (c1y >= 0 && d1y >= 0))
        return std::nullopt;
    const double t = d1x + (c1x - d1x) * d1y / (d1y - c1y);
    if (t < 0 || t > len)
        return std::nullopt;
    return QPointF(roundHalfUp(a.x() + t * u), roundHalfUp(a.y() + t * v));
}

double MyMath::distance2Points(const QPointF& a, const QPointF& b) {
    return std::hypot(b.x() - a.x(), b.y() - a.y());
}

QPointF MyMath::midSegment(const QPointF& a, const QPointF& b) {
    return QPointF(roundHalfUp((a.x() + b.x()) / 2), roundHalfUp((a.y() + b.y()) / 2));
}

} // namespace velmora
