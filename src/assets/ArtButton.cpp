#include "assets/ArtButton.h"

#include <QPainter>
#include <QRadialGradient>

namespace velmora {

void ArtButton::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const double diameter = size();
    const QRectF box = boundingRect().adjusted(1, 1, -1, -1);
    QRadialGradient fill(box.center() - QPointF(box.width() * 0.15, box.height() * 0.2),
                         box.width() * 0.7);
    fill.setColorAt(0, hovered() ? QColor(0x8A3A2E) : QColor(0x6B2A22));
    fill.setColorAt(1, QColor(0x2A0E0B));
    painter->setBrush(fill);
    painter->setPen(QPen(QColor(0xD8B46A), 1.5));
    painter->drawEllipse(box);
    const double inset = diameter * 0.32;
    QPen cross(QColor(0xF3E2C0), diameter * 0.09, Qt::SolidLine, Qt::RoundCap);
    painter->setPen(cross);
    painter->drawLine(QPointF(inset, inset), QPointF(diameter - inset, diameter - inset));
    painter->drawLine(QPointF(diameter - inset, inset), QPointF(inset, diameter - inset));
    painter->restore();
}

} // namespace velmora
