#pragma once

#include "assets/fretBoard/Tintable.h"
#include "platform/display/DisplayObject.h"

#include <QColor>
#include <QFont>
#include <QString>

namespace velmora {

// A one-line text field of the fingerboard artwork, in the application font. Its box starts
// at (0, 0); with a fixed width the text is aligned inside it, otherwise the box fits the
// text. A tint replaces the text colour.
class BoardText : public DisplayObject, public Tintable {
    Q_OBJECT

public:
    BoardText(QColor color, double pixelSize, bool bold, double fixedWidth = 0,
              Qt::Alignment alignment = Qt::AlignHCenter);

    QString text() const { return _text; }
    void setText(const QString& text);
    QColor color() const { return _color; }
    void setColor(QColor color);
    // Width of the text itself, in pixels.
    double textWidth() const;
    double boxHeight() const;

    void setTint(std::optional<QColor> color) override;
    std::optional<QColor> tint() const override { return _tint; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QString _text;
    QColor _color;
    std::optional<QColor> _tint;
    QFont _font;
    double _fixedWidth;
    Qt::Alignment _alignment;
};

} // namespace velmora
