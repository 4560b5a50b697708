#include "assets/panels/SettingsOption.h"

#include <QFont>
#include <QPainter>

namespace velmora {

SettingsOption::SettingsOption(const QString& caption)
    : DrawnButton(kWidth), _caption(caption), _fill(0x414042), _captionColour(Qt::white),
      _swatch(false) {}

SettingsOption::SettingsOption(QColor fill, const QString& caption, QColor captionColour)
    : DrawnButton(kWidth), _caption(caption), _fill(fill), _captionColour(captionColour),
      _swatch(true) {}

QRectF SettingsOption::boundingRect() const {
    return QRectF(0, 0, _swatch ? kHeight : kWidth, kHeight);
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
        QFont font(QStringLiteral("PT Sans"));
        font.setPixelSize(_swatch ? 15 : 20);
        font.setBold(true);
        painter->setFont(font);
        painter->setPen(_captionColour);
        painter->drawText(r, Qt::AlignCenter, _caption);
    }
    painter->restore();
}

} // namespace velmora
