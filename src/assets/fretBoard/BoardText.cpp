/*
 * Draws one line of text in a box measured from its own font. The same boundingRect serves the
 * scene and the alignment in paint, and textWidth and boxHeight let owners centre the field.
 */
#include "assets/fretBoard/BoardText.h"

#include "assets/fretBoard/ArtColors.h"

#include <QFontMetricsF>
#include <QPainter>

namespace velmora {

BoardText::BoardText(QColor color, double pixelSize, bool bold, double fixedWidth,
                     Qt::Alignment alignment)
    : _color(color), _fixedWidth(fixedWidth), _alignment(alignment) {
    _font.setFamily(QString::fromLatin1(art::kFontFamily));
    // Drops the fraction, so 12.9 becomes 12; sizes below 1 would become 0, which QFont does not
    // accept.
    _font.setPixelSize(int(pixelSize));
    _font.setBold(bold);
    _font.setStyleStrategy(QFont::PreferAntialias);
}

void BoardText::setText(const QString& text) {
    if (text == _text)
        return;
    // Must come before the text changes, because without a fixed width the box depends on the
    // text.
    prepareGeometryChange();
    _text = text;
    update();
}

// While a tint is set the new colour stays hidden, and it shows once the tint is cleared.
void BoardText::setColor(QColor color) {
    _color = color;
    update();
}

void BoardText::setTint(std::optional<QColor> color) {
    if (color == _tint)
        return;
    _tint = color;
    update();
}

double BoardText::textWidth() const {
    return QFontMetricsF(_font).horizontalAdvance(_text);
}

double BoardText::boxHeight() const {
    return QFontMetricsF(_font).height();
}

QRectF BoardText::boundingRect() const {
    // A fixed width of 0 or less means the box fits the text.
    const double width = _fixedWidth > 0 ? _fixedWidth : textWidth();
    return QRectF(0, 0, width, boxHeight());
}

void BoardText::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    if (_text.isEmpty())
        return;
    painter->save();
    painter->setRenderHint(QPainter::TextAntialiasing);
    painter->setFont(_font);
    painter->setPen(_tint.value_or(_color));
    painter->drawText(boundingRect(), int(_alignment | Qt::AlignVCenter), _text);
    painter->restore();
}

} // namespace velmora
