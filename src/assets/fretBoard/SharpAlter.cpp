#include "assets/fretBoard/SharpAlter.h"

#include "assets/fretBoard/ArtColors.h"

namespace velmora {

namespace {

QPainterPath sharpPath() {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    // Two upright strokes, the right one set a little higher.
    path.addRect(QRectF(3.1, -13.6, 1.7, 18.6));
    path.addRect(QRectF(7.6, -15.0, 1.7, 18.6));
    // Two thick bars rising to the right.
    auto bar = [&path](double y) {
        QPolygonF bar;
        bar << QPointF(0.2, y + 1.6) << QPointF(12.0, y - 1.4) << QPointF(12.0, y + 1.6)
            << QPointF(0.2, y + 4.6);
        path.addPolygon(bar);
        path.closeSubpath();
    };
    bar(-9.4);
    bar(-3.2);
    return path.simplified();
}

} // namespace

SharpAlter::SharpAlter() : PathArt(sharpPath(), art::kAlterSign) {}

} // namespace velmora
