#include "assets/panels/ArtPlayButton.h"

#include "assets/panels/PanelArt.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace velmora {

void ArtPlayButton::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const double d = size();
    const QRectF box = boundingRect().adjusted(2, 2, -2, -2);
    QRadialGradient fill(box.center() - QPointF(d * 0.15, d * 0.2), d * 0.7);
    fill.setColorAt(0, hovered() ? QColor(0x9A4536) : QColor(0x7A3026));
    fill.setColorAt(1, QColor(0x2A0E0B));
    painter->setBrush(fill);
    painter->setPen(QPen(PanelArt::kGold, 3));
    painter->drawEllipse(box);
    painter->setPen(QPen(QColor(216, 180, 106, 110), 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(box.adjusted(7, 7, -7, -7));
    QPainterPath triangle;
    triangle.moveTo(d * 0.40, d * 0.30);
    triangle.lineTo(d * 0.72, d * 0.50);
    triangle.lineTo(d * 0.40, d * 0.70);
    triangle.closeSubpath();
    painter->setPen(Qt::NoPen);
    painter->setBrush(PanelArt::kCream);
    painter->drawPath(triangle);
    painter->restore();
}

} // namespace velmora
