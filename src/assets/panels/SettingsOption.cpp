#include "assets/panels/SettingsOption.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace velmora {

SettingsOption::SettingsOption(const QString& caption)
    : DrawnButton(kWidth), _caption(caption), _fill(0x414042), _captionColour(Qt::white),
      _swatch(false) {
    // A caption longer than the plate widens it; the inner plate is 2 narrower.
    const double text = QFontMetricsF(captionFont()).horizontalAdvance(_caption);
    _width = std::max(kWidth, std::ceil(text + 2 * kCaptionMargin + 2));
}

SettingsOption::SettingsOption(QColor fill, const QString& caption, QColor captionColour)
    : DrawnButton(kWidth), _caption(caption), _fill(fill), _captionColour(captionColour),
      _swatch(true), _width(kHeight) {}

QRectF SettingsOption::boundingRect() const {
    return QRectF(0, 0, _width, kHeight);
}

QFont SettingsOption::captionFont() const {
    QFont font(QStringLiteral("PT Sans"));
    font.setPixelSize(_swatch ? 15 : 20);
    font.setBold(true);
    return font;
}

QRectF SettingsOption::captionBox() const {
    const QRectF plate = boundingRect().adjusted(1, 1, -1, -1);
    // The swatch's caption may use its width inside the white ring.
    const double margin = _swatch ? 4 : kCaptionMargin;
    return plate.adjusted(margin, 0, -margin, 0);
}

void SettingsOption::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF r = boundingRect().adjusted(1, 1, -1, -1);
    painter->setPen(Qt::NoPen);
    if (_swatch) {
        painter->setBrush(_fill);
        painter->drawRoundedRect(r, 10, 10);
        painter->setPen(QPen(QColor(0xFFFFFF), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(r.adjusted(2, 2, -2, -2), 8, 8);
    } else {
        painter->setBrush(hovered() ? QColor(0x58595B) : _fill);
        painter->drawRoundedRect(r, 10, 10);
        painter->setBrush(QColor(0x58595B));
        painter->drawRoundedRect(QRectF(r.x(), r.y(), r.width(), r.height() / 2), 10, 10);
    }
    if (!_caption.isEmpty()) {
        painter->setFont(captionFont());
        painter->setPen(_captionColour);
        painter->drawText(captionBox(), Qt::AlignCenter, _caption);
    }
    painter->restore();
}

} // namespace velmora
