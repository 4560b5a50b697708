#include "assets/LogoArt.h"

#include "assets/ViolinDrawing.h"
#include "assets/fretBoard/ArtColors.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>

namespace velmora {

namespace {

constexpr double kEmblemWidth = 250;
constexpr double kGap = 18;
constexpr int kWordSize = 58;

QFont wordFont(bool bold) {
    QFont font(QString::fromLatin1(art::kFontFamily));
    font.setPixelSize(kWordSize);
    font.setBold(bold);
    return font;
}

const QString& brand() {
    static const QString text = QStringLiteral("Velmora");
    return text;
}

// A plucked instrument lying with its head to the left: body outline for the three kinds.
QPainterPath pluckedBody(LogoArt::Emblem emblem) {
    QPainterPath body;
    if (emblem == LogoArt::Emblem::Guitar) {
        // Two bouts and a waist.
        body.moveTo(118, 52);
        body.cubicTo(118, 20, 150, 14, 168, 24);
        body.cubicTo(180, 30, 188, 30, 198, 18);
        body.cubicTo(226, 2, 248, 26, 248, 52);
        body.cubicTo(248, 78, 226, 102, 198, 86);
        body.cubicTo(188, 74, 180, 74, 168, 80);
        body.cubicTo(150, 90, 118, 84, 118, 52);
    } else if (emblem == LogoArt::Emblem::Lute) {
        body.moveTo(120, 52);
        body.cubicTo(140, 18, 210, 4, 240, 30);
        body.cubicTo(256, 44, 256, 60, 240, 74);
        body.cubicTo(210, 100, 140, 86, 120, 52);
    } else {
        body.addEllipse(QPointF(196, 52), 50, 46);
    }
    body.closeSubpath();
    return body;
}

} // namespace

LogoArt::LogoArt(Emblem emblem, const QString& instrument)
    : _emblem(emblem), _instrument(instrument) {
    const double brandWidth = QFontMetricsF(wordFont(true)).horizontalAdvance(brand());
    const double nameWidth =
        QFontMetricsF(wordFont(false)).horizontalAdvance(QLatin1Char(' ') + _instrument);
    const double words = brandWidth + nameWidth;
    _wordsScale = std::min(1.0, (kMostWidth - wordX()) / words);
    _width = wordX() + words * _wordsScale;
    setCacheMode(QGraphicsItem::DeviceCoordinateCache);
}

double LogoArt::wordX() const {
    return kEmblemWidth + kGap;
}

QRectF LogoArt::boundingRect() const {
    return QRectF(0, 0, _width, kHeight);
}

void LogoArt::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    paintEmblem(*painter);

    const QFont bold = wordFont(true);
    const QFontMetricsF metrics(bold);
    const double baseline = kHeight / 2 + metrics.capHeight() / 2;
    painter->translate(wordX(), 0);
    painter->scale(_wordsScale, 1);
    painter->setPen(Qt::white);
    painter->setFont(bold);
    painter->drawText(QPointF(0, baseline), brand());
    painter->setPen(art::kAccent);
    painter->setFont(wordFont(false));
    painter->drawText(QPointF(metrics.horizontalAdvance(brand()), baseline),
                      QLatin1Char(' ') + _instrument);
    painter->restore();
}

void LogoArt::paintEmblem(QPainter& p) const {
    if (_emblem == Emblem::Violin || _emblem == Emblem::Cello) {
        // The violin drawing lies on its side, scroll to the left.
        p.save();
        const double scale = _emblem == Emblem::Violin ? 0.62 : 0.68;
        p.translate(kEmblemWidth - 4, kHeight / 2);
        p.rotate(-90);
        p.scale(scale, scale);
        p.translate(0, -202);
        ViolinDrawing::paintInstrument(
            p, BowedShape::of(QString(_instrument).toLower().remove(QLatin1Char(' '))));
        p.restore();
        return;
    }
    const QPainterPath body = pluckedBody(_emblem);
    // Neck and head to the left of the body.
    QLinearGradient neckWood(0, 44, 0, 60);
    neckWood.setColorAt(0, QColor(0x6b, 0x3f, 0x25));
    neckWood.setColorAt(1, QColor(0x3a, 0x21, 0x13));
    p.setPen(Qt::NoPen);
    p.setBrush(neckWood);
    p.drawRoundedRect(QRectF(10, 44, 120, 16), 3, 3);
    p.setBrush(QColor(0x2a, 0x18, 0x0e));
    p.drawRoundedRect(QRectF(0, 38, 30, 28), 6, 6);
    // The body: warm wood, lit from the upper left.
    QRadialGradient wood(QPointF(180, 34), 90);
    wood.setColorAt(0, _emblem == Emblem::RoundBody ? QColor(0xf1, 0xea, 0xd8)
                                                    : QColor(0xe8, 0xa8, 0x5c));
    wood.setColorAt(1, _emblem == Emblem::RoundBody ? QColor(0xa7, 0xa9, 0xac)
                                                    : QColor(0x9a, 0x4e, 0x1c));
    p.setBrush(wood);
    p.setPen(QPen(QColor(0x23, 0x1f, 0x20), 2));
    p.drawPath(body);
    // Sound hole (or the drum head's ring) and bridge.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x23, 0x1f, 0x20));
    if (_emblem == Emblem::RoundBody) {
        p.setPen(QPen(QColor(0x80, 0x82, 0x85), 3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(196, 52), 44, 40);
    } else {
        p.drawEllipse(QPointF(170, 52), 13, 13);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x23, 0x1f, 0x20));
    p.drawRect(QRectF(218, 40, 6, 24));
    // Strings from the head to the bridge.
    p.setPen(QPen(QColor(0xf1, 0xf2, 0xf2, 200), 1));
    for (int i = 0; i < 4; ++i) {
        const double y = 47 + i * 3.3;
        p.drawLine(QPointF(24, y), QPointF(221, y));
    }
}

} // namespace velmora
