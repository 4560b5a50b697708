#include "assets/buttons/StepArrow.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPolygonF>

namespace velmora {

StepArrow::StepArrow(bool up) : _up(up) {
    setName(up ? QStringLiteral("upBtn") : QStringLiteral("downBtn"));
    setAcceptedMouseButtons(Qt::LeftButton);
    setCursor(Qt::PointingHandCursor);
}

void StepArrow::press() {
    if (_onPress)
        _onPress();
}

QRectF StepArrow::boundingRect() const {
    return QRectF(0, 0, kSize, kSize);
}

void StepArrow::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0x00AEEF));
    painter->drawRoundedRect(QRectF(0, 0, kSize, kSize), 6, 6);
    painter->setBrush(QColor(0x7FD6F7));
    painter->drawRoundedRect(QRectF(3, 3, kSize - 6, kSize / 2 - 3), 4, 4);
    painter->setBrush(Qt::white);
    const double s = kSize;
    QPolygonF triangle;
    if (_up)
        triangle << QPointF(s / 2, s * 0.25) << QPointF(s * 0.78, s * 0.72)
                 << QPointF(s * 0.22, s * 0.72);
    else
        triangle << QPointF(s * 0.22, s * 0.28) << QPointF(s * 0.78, s * 0.28)
                 << QPointF(s / 2, s * 0.75);
    painter->drawPolygon(triangle);
    painter->restore();
}

void StepArrow::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    event->accept();
    press();
}

} // namespace velmora
