#include "view/score/StrokeItem.h"

#include <QPainter>

#include <cmath>

namespace velmora {

StrokeItem::StrokeItem(const score::Stroke& stroke, int entry) : _stroke(stroke), _entry(entry) {
    setAcceptedMouseButtons(Qt::NoButton);
}

QRectF StrokeItem::boundingRect() const {
    // Room for the pen and its caps (a pen that does not scale is as wide in device pixels).
    const double margin = _stroke.width + 1;
    return QRectF(_stroke.from, _stroke.to).normalized().adjusted(-margin, -margin, margin, margin);
}

void StrokeItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    QPen pen(QColor::fromRgb(_stroke.colour), _stroke.width);
    pen.setCosmetic(!_stroke.scales);
    pen.setCapStyle(_stroke.squareCaps ? Qt::SquareCap : Qt::FlatCap);
    painter->save();
    painter->setPen(pen);
    if (_stroke.snap) {
        // Draw in device pixels, on the centre of a whole pixel.
        const QTransform t = painter->worldTransform();
        QPointF a = t.map(_stroke.from);
        QPointF b = t.map(_stroke.to);
        auto snap = [](double v) { return std::round(v); }; // aliased: pixel v is covered
        if (a.x() == b.x())
            a.setX(snap(a.x())), b.setX(a.x());
        if (a.y() == b.y())
            a.setY(snap(a.y())), b.setY(a.y());
        painter->setWorldTransform(QTransform());
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->drawLine(QLineF(a, b));
    } else {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->drawLine(QLineF(_stroke.from, _stroke.to));
    }
    painter->restore();
}

} // namespace velmora
