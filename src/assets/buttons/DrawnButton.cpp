#include "assets/buttons/DrawnButton.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>

namespace velmora {

DrawnButton::DrawnButton(double size) : _size(size) {
    setTakesPointer(true);
}

void DrawnButton::click() {
    if (_takesClicks && _onClick)
        _onClick();
}

void DrawnButton::setTakesPointer(bool takes) {
    setAcceptedMouseButtons(takes ? Qt::LeftButton : Qt::NoButton);
    setAcceptHoverEvents(takes);
    if (takes) {
        setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();
        _hover = false;
        update();
    }
}

QRectF DrawnButton::boundingRect() const {
    return QRectF(0, 0, _size, _size);
}

void DrawnButton::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    event->accept();
}

void DrawnButton::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    if (boundingRect().contains(event->pos()))
        click();
}

void DrawnButton::hoverEnterEvent(QGraphicsSceneHoverEvent*) {
    _hover = true;
    update();
}

void DrawnButton::hoverLeaveEvent(QGraphicsSceneHoverEvent*) {
    _hover = false;
    update();
}

} // namespace velmora
