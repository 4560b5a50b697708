#include "assets/fretBoard/Switch.h"

#include "assets/fretBoard/ArtColors.h"

#include <QGraphicsSceneMouseEvent>
#include <QLinearGradient>

#include <cmath>

namespace velmora {

Switch::Switch() {
    const double r = kRadius;
    Graphics& g = graphics();
    // Body: two-tone disc with a light rim.
    g.beginFill(art::kSwitchTop.lighter(140), 0.9);
    g.drawCircle(0, 0, r + 1.5);
    g.endFill();
    QLinearGradient body(0, -r, 0, r);
    body.setColorAt(0, art::kSwitchTop);
    body.setColorAt(0.5, art::kSwitchTop);
    body.setColorAt(0.51, art::kSwitchBody);
    body.setColorAt(1, art::kSwitchBody);
    g.beginBrushFill(QBrush(body));
    g.drawCircle(0, 0, r);
    g.endFill();

    // A turning arrow of three quarters of a circle, its head at the upper right.
    const double ar = 10;
    g.lineStyle(3.2, art::kSwitchIcon);
    const double pi = std::acos(-1.0);
    const int steps = 24;
    for (int i = 0; i <= steps; ++i) {
        const double a = pi * (0.75 + 1.35 * i / steps); // from lower left, clockwise on screen
        const double x = ar * std::cos(a);
        const double y = ar * std::sin(a);
        if (i == 0)
            g.moveTo(x, y);
        else
            g.lineTo(x, y);
    }
    g.lineStyle(-1);
    const double end = pi * 2.1;
    const QPointF tip(ar * std::cos(end), ar * std::sin(end));
    g.beginFill(art::kSwitchIcon);
    g.moveTo(tip.x() + 6.5, tip.y() - 1);
    g.lineTo(tip.x() - 4.5, tip.y() - 6.5);
    g.lineTo(tip.x() - 2.5, tip.y() + 6.5);
    g.endFill();
    // A dot that marks the upper half.
    g.beginFill(art::kAccent);
    g.drawCircle(-3.5, -3.5, 2.6);
    g.endFill();
    setAcceptedMouseButtons(Qt::LeftButton);
}

void Switch::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    event->accept();
}

void Switch::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    if (boundingRect().contains(event->pos()))
        emit clicked();
}

} // namespace velmora
