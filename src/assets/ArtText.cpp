#include "assets/ArtText.h"

#include <QPainter>

namespace velmora {

ArtText::ArtText(double width, double height, QFont font, QColor color, Qt::Alignment alignment)
    : _size(width, height), _font(std::move(font)), _color(color), _alignment(alignment) {}

void ArtText::setText(const QString& text) {
    if (text == _text)
        return;
    _text = text;
    update();
}

QRectF ArtText::boundingRect() const {
    return QRectF(QPointF(0, 0), _size);
}

void ArtText::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    if (_text.isEmpty())
        return;
    painter->setFont(_font);
    painter->setPen(_color);
    painter->drawText(boundingRect(), int(_alignment) | Qt::TextWordWrap, _text);
}

} // namespace velmora
