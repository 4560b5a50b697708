#include "assets/LogoArt.h"

#include "assets/PluckedDrawing.h"
#include "assets/PluckedShape.h"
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
    // A fretted instrument's drawing, lying the same way.
    const PluckedShape shape =
        PluckedShape::of(QString(_instrument).toLower().remove(QLatin1Char(' ')));
    p.save();
    p.translate(kEmblemWidth - 4, kHeight / 2);
    p.rotate(-90);
    p.scale(0.6, 0.6);
    p.translate(0, -shape.bodyBottom);
    PluckedDrawing::paintInstrument(p, shape);
    p.restore();
}

} // namespace velmora
