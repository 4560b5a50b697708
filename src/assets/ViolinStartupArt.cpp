#include "assets/ViolinStartupArt.h"

#include "assets/ArtButton.h"
#include "assets/ArtText.h"
#include "assets/PluckedDrawing.h"
#include "assets/ViolinDrawing.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace velmora {

namespace {
constexpr double kCloseDiameter = 30;
constexpr double kCloseMargin = 14;
constexpr double kTextLeft = 296;
constexpr double kTextWidth = 280;

QFont serif(double pixelSize, bool italic = false, int weight = QFont::Normal) {
    QFont font(QStringLiteral("PT Serif"));
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(int(pixelSize));
    font.setItalic(italic);
    font.setWeight(QFont::Weight(weight));
    return font;
}
} // namespace

ViolinStartupArt::ViolinStartupArt(const QString& title, const BowedShape& shape)
    : _title(title), _shape(shape) {
    setName(QStringLiteral("startupArt"));
    _closeBtn = new ArtButton(kCloseDiameter);
    _closeBtn->setName(QStringLiteral("closeBtn"));
    _closeBtn->setPos(kWidth - kCloseDiameter - kCloseMargin, kCloseMargin);
    addChild(_closeBtn);

    QFont messageFont(QStringLiteral("PT Sans"));
    messageFont.setPixelSize(15);
    _message = new ArtText(kTextWidth, 64, messageFont, QColor(0xF3E2C0),
                           Qt::AlignLeft | Qt::AlignVCenter);
    _message->setName(QStringLiteral("message"));
    _message->setPos(kTextLeft, 286);
    addChild(_message);

    gotoAndStop(1);
}

ViolinStartupArt::ViolinStartupArt(const QString& title, const PluckedShape& shape)
    : ViolinStartupArt(title) {
    _plucked = shape;
}

void ViolinStartupArt::gotoAndStop(int frame) {
    _frame = std::clamp(frame, 1, totalFrames());
    _closeBtn->setVisible(_frame >= 2);
    _message->setVisible(_frame >= 2);
    update();
}

QRectF ViolinStartupArt::boundingRect() const {
    return QRectF(0, 0, kWidth, kHeight);
}

void ViolinStartupArt::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    paintPanel(*painter);
    // The instrument stands tilted on the left (a plectrum lying beside a plucked body).
    if (_plucked)
        PluckedDrawing::paintStanding(*painter, *_plucked, QPointF(150, 190), -14,
                                      QPointF(262, 330));
    else
        paintBowed(*painter);
    if (_frame >= 2)
        paintTitle(*painter);
    painter->restore();
}

void ViolinStartupArt::paintBowed(QPainter& p) const {
    // The bow leans behind the violin, the violin stands tilted on the left.
    p.save();
    p.translate(40, 318);
    p.rotate(-52);
    ViolinDrawing::paintBow(p, 330);
    p.restore();

    p.save();
    p.translate(152, 184);
    p.rotate(-16);
    p.scale(0.84, 0.84);
    p.translate(0, -18);
    ViolinDrawing::paintInstrument(p, _shape);
    p.restore();
}

void ViolinStartupArt::paintPanel(QPainter& p) const {
    const QRectF box = boundingRect().adjusted(1, 1, -1, -1);
    QLinearGradient wood(box.topLeft(), box.bottomRight());
    wood.setColorAt(0, QColor(0x2B140C));
    wood.setColorAt(0.55, QColor(0x1A0B07));
    wood.setColorAt(1, QColor(0x0E0604));
    p.setPen(QPen(QColor(0xC9A45C), 2));
    p.setBrush(wood);
    p.drawRoundedRect(box, 22, 22);
    p.setPen(QPen(QColor(201, 164, 92, 90), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box.adjusted(7, 7, -7, -7), 16, 16);

    // Warm light behind the instrument.
    QRadialGradient glow(QPointF(150, 190), 170);
    glow.setColorAt(0, QColor(232, 150, 70, 95));
    glow.setColorAt(0.6, QColor(170, 80, 30, 30));
    glow.setColorAt(1, QColor(120, 50, 20, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(150, 190), 170, 170);
}

void ViolinStartupArt::paintTitle(QPainter& p) const {
    p.setPen(QColor(0xD8B46A));
    p.setFont(serif(46, false, QFont::Bold));
    p.drawText(QRectF(kTextLeft, 70, kTextWidth, 56), Qt::AlignLeft | Qt::AlignBottom,
               QStringLiteral("Velmora"));
    p.setPen(QColor(0xF3E2C0));
    p.setFont(serif(32, true));
    p.drawText(QRectF(kTextLeft + 4, 124, kTextWidth, 40), Qt::AlignLeft | Qt::AlignTop, _title);

    QLinearGradient rule(kTextLeft, 0, kTextLeft + 240, 0);
    rule.setColorAt(0, QColor(0xC9A45C));
    rule.setColorAt(1, QColor(201, 164, 92, 0));
    p.setPen(QPen(QBrush(rule), 1.5));
    p.drawLine(QPointF(kTextLeft, 176), QPointF(kTextLeft + 240, 176));

    QFont small(QStringLiteral("PT Sans"));
    small.setPixelSize(15);
    p.setFont(small);
    p.setPen(QColor(0xBFA98A));
    p.drawText(QRectF(kTextLeft, 188, kTextWidth, 60), Qt::AlignLeft | Qt::TextWordWrap,
               QStringLiteral("Notation, fingerings and a fingerboard that plays along with "
                              "every exercise."));
}

} // namespace velmora
