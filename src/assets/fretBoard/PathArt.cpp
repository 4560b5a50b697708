/*
 * Fills a fixed path in one colour, which a tint replaces while it is set.
 */
#include "assets/fretBoard/PathArt.h"

#include <QPainter>

namespace velmora {

PathArt::PathArt(QPainterPath path, QColor color) : _path(std::move(path)), _color(color) {
    // Areas covered twice stay empty, so an inner contour becomes a hole whatever its direction.
    _path.setFillRule(Qt::OddEvenFill);
}

void PathArt::setTint(std::optional<QColor> color) {
    if (color == _tint)
        return;
    _tint = color;
    update();
}

QRectF PathArt::boundingRect() const {
    // The path's own bounds suffice because paint uses no pen.
    return _path.boundingRect();
}

void PathArt::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(_tint.value_or(_color));
    painter->drawPath(_path);
    painter->restore();
}

} // namespace velmora
