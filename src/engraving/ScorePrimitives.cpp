#include "engraving/ScorePrimitives.h"

#include "engraving/ScoreSymbols.h"

#include <QPainterPath>
#include <QTransform>

#include <cmath>

namespace velmora::score {

namespace {
QRectF unite(const QRectF& a, const QRectF& b) {
    if (a.isNull())
        return b;
    if (b.isNull())
        return a;
    return a.united(b);
}
} // namespace

QRectF strokeBounds(const Stroke& s) {
    QRectF r = QRectF(s.from, s.to).normalized();
    // Lines that keep their device width add nothing to the bounds (as hairlines); scaled
    // ones add half their width all round (square caps reach past the ends alike).
    if (s.scales) {
        const double half = s.width / 2;
        r.adjust(-half, -half, half, half);
    }
    if (r.width() == 0 && r.height() == 0)
        return QRectF(r.topLeft(), QSizeF(1e-9, 1e-9));
    return r;
}

QRectF tieBounds(const TieCurve& t) {
    QPainterPath path(t.start);
    path.quadTo(t.control1, t.middle);
    path.quadTo(t.control2, t.end);
    return path.boundingRect();
}

QRectF Glyph::bounds() const {
    QRectF own = art ? ScoreSymbols::bounds(symbol, picture, text, text2) : QRectF();
    for (const Stroke& s : strokes)
        own = unite(own, strokeBounds(s));
    for (const Dot& d : dots) {
        const double r = d.radius;
        own = unite(own, QRectF(d.centre.x() - r, d.centre.y() - r, 2 * r, 2 * r));
    }
    for (const Glyph& child : children)
        own = unite(own, child.bounds());
    if (own.isNull())
        return QRectF();
    QTransform t;
    t.translate(pos.x(), pos.y());
    t.scale(scale, mirrorY ? -scale : scale);
    return t.mapRect(own);
}

void StaffLayout::include(const QRectF& rect) {
    box = unite(box, rect);
}

void StaffLayout::add(Glyph glyph) {
    include(glyph.bounds());
    children.emplace_back(std::move(glyph));
}

void StaffLayout::add(StaffLine line) {
    include(strokeBounds(line.stroke));
    children.emplace_back(std::move(line));
}

void StaffLayout::addBeam(const Stroke& beam) {
    include(strokeBounds(beam));
    beams.push_back(beam);
}

void StaffLayout::addTie(const TieCurve& tie) {
    include(tieBounds(tie));
    ties.push_back(tie);
}

} // namespace velmora::score
