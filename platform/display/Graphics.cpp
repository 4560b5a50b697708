#include "platform/display/Graphics.h"

#include <QPainter>

namespace velmora {

void Graphics::clear() {
    _shapes.clear();
    _path = QPainterPath();
    _pen = QPen(Qt::NoPen);
    _brush = QBrush(Qt::NoBrush);
}

void Graphics::lineStyle(double thickness, QColor color, double alpha) {
    flushPath();
    if (thickness < 0) {
        _pen = QPen(Qt::NoPen);
        return;
    }
    color.setAlphaF(float(alpha));
    _pen = QPen(color, thickness);
    _pen.setCapStyle(Qt::RoundCap);
    _pen.setJoinStyle(Qt::RoundJoin);
    if (thickness == 0)
        _pen.setCosmetic(true);
}

void Graphics::beginFill(QColor color, double alpha) {
    color.setAlphaF(float(alpha));
    beginBrushFill(QBrush(color));
}

void Graphics::beginBrushFill(const QBrush& brush) {
    flushPath();
    _brush = brush;
}

void Graphics::endFill() {
    if (!_path.isEmpty() && _brush.style() != Qt::NoBrush)
        _path.closeSubpath();
    flushPath();
    _brush = QBrush(Qt::NoBrush);
}

void Graphics::moveTo(double x, double y) {
    _path.moveTo(x, y);
}

void Graphics::lineTo(double x, double y) {
    _path.lineTo(x, y);
}

void Graphics::curveTo(double controlX, double controlY, double x, double y) {
    _path.quadTo(controlX, controlY, x, y);
}

void Graphics::drawRect(double x, double y, double width, double height) {
    QPainterPath path;
    path.addRect(x, y, width, height);
    addShape(path);
}

void Graphics::drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                             double ellipseHeight) {
    if (ellipseHeight < 0)
        ellipseHeight = ellipseWidth;
    QPainterPath path;
    path.addRoundedRect(x, y, width, height, ellipseWidth / 2, ellipseHeight / 2);
    addShape(path);
}

void Graphics::drawCircle(double x, double y, double radius) {
    QPainterPath path;
    path.addEllipse(QPointF(x, y), radius, radius);
    addShape(path);
}

void Graphics::drawEllipse(double x, double y, double width, double height) {
    QPainterPath path;
    path.addEllipse(x, y, width, height);
    addShape(path);
}

void Graphics::flushPath() {
    if (_path.isEmpty())
        return;
    _shapes.push_back({_path, _pen, _brush});
    _path = QPainterPath();
}

void Graphics::addShape(QPainterPath path) {
    flushPath();
    _shapes.push_back({std::move(path), _pen, _brush});
}

QRectF Graphics::bounds() const {
    QRectF rect;
    auto add = [&rect](const QPainterPath& path, const QPen& pen) {
        QRectF r = path.boundingRect();
        if (pen.style() != Qt::NoPen && !pen.isCosmetic()) {
            const double half = pen.widthF() / 2;
            r.adjust(-half, -half, half, half);
        }
        rect = rect.isNull() ? r : rect.united(r);
    };
    for (const Shape& shape : _shapes)
        add(shape.path, shape.pen);
    if (!_path.isEmpty())
        add(_path, _pen);
    return rect;
}

void Graphics::paint(QPainter* painter) const {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    auto draw = [painter](const QPainterPath& path, const QPen& pen, const QBrush& brush) {
        painter->setPen(pen);
        painter->setBrush(brush);
        painter->drawPath(path);
    };
    for (const Shape& shape : _shapes)
        draw(shape.path, shape.pen, shape.brush);
    if (!_path.isEmpty())
        draw(_path, _pen, _brush);
    painter->restore();
}

} // namespace velmora
