#include "assets/panels/PanelArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace velmora {

QFont PanelArt::serif(double pixelSize, bool italic, int weight) {
    QFont font(QStringLiteral("PT Serif"));
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(int(pixelSize));
    font.setItalic(italic);
    font.setWeight(QFont::Weight(weight));
    return font;
}

QFont PanelArt::sans(double pixelSize, bool bold) {
    QFont font(QStringLiteral("PT Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(int(pixelSize));
    font.setBold(bold);
    return font;
}

void PanelArt::paintBoard(QPainter& p, const QRectF& outer) {
    const QRectF box = outer.adjusted(1, 1, -1, -1);
    QLinearGradient wood(box.topLeft(), box.bottomRight());
    wood.setColorAt(0, QColor(0x2B140C));
    wood.setColorAt(0.55, QColor(0x1A0B07));
    wood.setColorAt(1, QColor(0x0E0604));
    p.setPen(QPen(kRim, 2));
    p.setBrush(wood);
    p.drawRoundedRect(box, 22, 22);
    p.setPen(QPen(QColor(201, 164, 92, 90), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box.adjusted(7, 7, -7, -7), 16, 16);
    // A warm light in the upper left corner.
    const QPointF centre = box.topLeft() + QPointF(box.width() * 0.2, box.height() * 0.25);
    const double radius = std::min(box.width(), box.height()) * 0.6;
    QRadialGradient glow(centre, radius);
    glow.setColorAt(0, QColor(232, 150, 70, 45));
    glow.setColorAt(1, QColor(120, 50, 20, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centre, radius, radius);
}

void PanelArt::paintTitle(QPainter& p, double x, double y, const QString& title, double ruleWidth) {
    p.setPen(kGold);
    p.setFont(serif(30, false, QFont::Bold));
    p.drawText(QRectF(x, y, ruleWidth + 400, 40), Qt::AlignLeft | Qt::AlignVCenter, title);
    QLinearGradient rule(x, 0, x + ruleWidth, 0);
    rule.setColorAt(0, kRim);
    rule.setColorAt(1, QColor(201, 164, 92, 0));
    p.setPen(QPen(QBrush(rule), 1.5));
    p.drawLine(QPointF(x, y + 46), QPointF(x + ruleWidth, y + 46));
}

void PanelArt::paintInset(QPainter& p, const QRectF& box, double radius) {
    p.setPen(QPen(QColor(201, 164, 92, 110), 1));
    p.setBrush(QColor(18, 8, 5, 200));
    p.drawRoundedRect(box, radius, radius);
}

} // namespace velmora
