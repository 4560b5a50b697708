#include "assets/ArtButton.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QRadialGradient>

namespace velmora {

ArtButton::ArtButton(double diameter) : _diameter(diameter) {
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
    setCursor(Qt::PointingHandCursor);
}

void ArtButton::click() {
    if (_onClick)
        _onClick();
}

QRectF ArtButton::boundingRect() const {
    return QRectF(0, 0, _diameter, _diameter);
}

void ArtButton::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF box = boundingRect().adjusted(1, 1, -1, -1);
    QRadialGradient fill(box.center() - QPointF(box.width() * 0.15, box.height() * 0.2),
                         box.width() * 0.7);
    fill.setColorAt(0, _hover ? QColor(0x8A3A2E) : QColor(0x6B2A22));
    fill.setColorAt(1, QColor(0x2A0E0B));
    painter->setBrush(fill);
    painter->setPen(QPen(QColor(0xD8B46A), 1.5));
    painter->drawEllipse(box);
    const double inset = _diameter * 0.32;
    QPen cross(QColor(0xF3E2C0), _diameter * 0.09, Qt::SolidLine, Qt::RoundCap);
    painter->setPen(cross);
    painter->drawLine(QPointF(inset, inset), QPointF(_diameter - inset, _diameter - inset));
    painter->drawLine(QPointF(_diameter - inset, inset), QPointF(inset, _diameter - inset));
    painter->restore();
}

void ArtButton::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    event->accept();
}

void ArtButton::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    if (boundingRect().contains(event->pos()))
        click();
}

void ArtButton::hoverEnterEvent(QGraphicsSceneHoverEvent*) {
    _hover = true;
    update();
}

void ArtButton::hoverLeaveEvent(QGraphicsSceneHoverEvent*) {
    _hover = false;
    update();
}

} // namespace velmora
