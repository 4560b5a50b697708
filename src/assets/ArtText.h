#pragma once

#include "platform/display/DisplayObject.h"

#include <QColor>
#include <QFont>
#include <QString>

namespace velmora {

// A text field of drawn artwork: one text, word-wrapped inside a fixed box, drawn in one font
// and colour. Its size is the box, whatever the text.
class ArtText : public DisplayObject {
    Q_OBJECT

public:
    ArtText(double width, double height, QFont font, QColor color,
            Qt::Alignment alignment = Qt::AlignCenter);

    const QString& text() const { return _text; }
    void setText(const QString& text);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QString _text;
    QSizeF _size;
    QFont _font;
    QColor _color;
    Qt::Alignment _alignment;
};

} // namespace velmora
