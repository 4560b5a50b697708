#include "assets/buttons/Close.h"

#include <QPainter>

namespace velmora {

Close::Close() : DrawnButton(kSize) {}

QRectF Close::boundingRect() const {
    return QRectF(kCentreX - kSize / 2, 0, kSize, kSize);
}

void Close::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const double s = kSize;
    const QPointF centre(kCentreX, s / 2);
    painter->setPen(Qt::NoPen);
    painter->setBrush(hovered() ? QColor(0x1CB8F2) : QColor(0x00AEEF));
    painter->drawEllipse(centre, s / 2 - 1, s / 2 - 1);
    painter->setPen(QPen(Qt::white, 3));
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(centre, s / 2 - 5, s / 2 - 5);
    const double arm = s * 0.17;
    painter->setPen(QPen(Qt::white, s * 0.09, Qt::SolidLine, Qt::RoundCap));
    painter->drawLine(centre + QPointF(-arm, -arm), centre + QPointF(arm, arm));
    painter->drawLine(centre + QPointF(arm, -arm), centre + QPointF(-arm, arm));
    painter->restore();
}

} // namespace velmora
