#include "ui/ToggleButton.h"

#include "ui/Label.h"
#include "ui/RoundedBox.h"
#include "ui/UiTunables.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>

#include <cmath>

namespace velmora {

using namespace ui_config;

ToggleButton::ToggleButton(const QString& text, bool toggles, double width) : _toggles(toggles) {
    _label = new Label(text, 0xFFFFFF, kToggleFontSize);
    _label->setY(kToggleLabelY);
    if (width == 0)
        width = std::round(_label->measuredWidth()) + kTogglePadding;
    _background = new RoundedBox(kToggleUpBody, kToggleUpTop, width, kToggleHeight);
    addChild(_background);
    addChild(_label);
    for (QGraphicsItem* child :
         {static_cast<QGraphicsItem*>(_background), static_cast<QGraphicsItem*>(_label)}) {
        child->setAcceptedMouseButtons(Qt::NoButton);
        child->setAcceptHoverEvents(false);
    }
    centreLabel();
    setCursor(Qt::PointingHandCursor);
    setAcceptedMouseButtons(Qt::LeftButton);
}

void ToggleButton::setState(const QString& state) {
    _state = state;
    if (state == QLatin1String("up"))
        _background->updateCols(kToggleUpBody, kToggleUpTop);
    else
        _background->updateCols(kToggleDownBody, kToggleDownTop);
}

QString ToggleButton::text() const {
    return _label->text();
}

void ToggleButton::setText(const QString& text) {
    prepareGeometryChange();
    _label->setText(text);
    centreLabel();
}

void ToggleButton::click() {
    if (_toggles)
        setState(_state == QLatin1String("up") ? QStringLiteral("down") : QStringLiteral("up"));
    events().dispatchEvent(Event(CLICK));
}

QRectF ToggleButton::boundingRect() const {
    return QRectF(0, 0, _background->width(), _background->height());
}

void ToggleButton::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    event->accept();
}

void ToggleButton::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    if (boundingRect().contains(event->pos()))
        click();
}

void ToggleButton::centreLabel() {
    _label->setX(std::round((_background->width() - _label->width()) / 2));
}

} // namespace velmora
