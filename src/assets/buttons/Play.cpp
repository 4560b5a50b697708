#include "assets/buttons/Play.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace velmora {

Play::Play() : DrawnButton(kSize) {}

void Play::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const double s = kSize;
    const QPointF centre(s / 2, s / 2);

    // Dark ring, then the disc with a light top.
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0x1B1B1C));
    painter->drawEllipse(centre, s / 2 - 1, s / 2 - 1);
    QLinearGradient disc(0, s * 0.08, 0, s * 0.92);
    disc.setColorAt(0, hovered() ? QColor(0x8FDDF9) : QColor(0x7FD6F7));
    disc.setColorAt(0.5, hovered() ? QColor(0x1CB8F2) : QColor(0x00AEEF));
    disc.setColorAt(1, QColor(0x0077A8));
    painter->setBrush(disc);
    painter->drawEllipse(centre, s / 2 - 12, s / 2 - 12);
    painter->setPen(QPen(QColor(255, 255, 255, 150), 4));
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(centre, s / 2 - 22, s / 2 - 22);

    // The triangle, its centre of mass on the disc's centre, with softly rounded corners.
    const double h = s * 0.40;
    const double w = h * 0.88;
    const double left = centre.x() - w / 3;
    QPainterPath triangle;
    triangle.moveTo(left, centre.y() - h / 2);
    triangle.lineTo(left + w, centre.y());
    triangle.lineTo(left, centre.y() + h / 2);
    triangle.closeSubpath();
    painter->setPen(QPen(QColor(0x005F86), 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(QColor(0x005F86));
    painter->drawPath(triangle.translated(0, 5));
    painter->setPen(QPen(Qt::white, 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::white);
    painter->drawPath(triangle);
    painter->restore();
}

} // namespace velmora
