/*
 * Paints a neck from its BoardStyle and keeps the result as an image. The geometry methods wireX,
 * topAt and bottomAt serve both the painting here and the placing of wires by Board, so a change
 * in them moves both together. paint() decides between copying the cache, rebuilding it and
 * drawing directly; the last two go through paintPicture, which calls the part painters from back
 * to front. The style is not changed after construction, so only a new scale makes the cache
 * stale.
 */
#include "assets/fretBoard/BoardPicture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdint>

namespace velmora {

namespace {

// Small deterministic noise for the grain, so every run paints the same board.
class Lcg {
public:
    explicit Lcg(std::uint32_t seed) : _state(seed) {}
    double next() {
        // Unsigned arithmetic wraps modulo 2^32, which the generator relies on.
        _state = _state * 1664525u + 1013904223u;
        // Takes the upper 24 bits, since the low bits of such a generator repeat quickly. The
        // result is at least 0 and below 1.
        return double(_state >> 8) / double(1u << 24);
    }

private:
    std::uint32_t _state;
};

// Largest picture kept for repaints, in pixels (about 64 MB).
constexpr double kLargestCache = 16e6;

} // namespace

BoardPicture::BoardPicture(const BoardStyle& style, bool withShortString)
    : _style(style), _withShortString(withShortString) {}

// Each 12 steps halve the remaining length: with nutX 35 and scaleLength 2000, wire 0 is at 35,
// wire 12 at 1035 and wire 24 at 1535. Rounding puts wires on whole pixels.
double BoardPicture::wireX(int n) const {
    return std::round(_style.nutX + _style.scaleLength * (1 - std::pow(2.0, -n / 12.0)));
}

double BoardPicture::topAt(double x) const {
    // f is 0 at the nut and 1 at wire 24. It is not clamped, so the edges keep their slope over
    // the overhang, where f passes 1. Wire 24 must not coincide with the nut, or this divides by
    // zero.
    const double f = (x - _style.nutX) / (wireX(24) - _style.nutX);
    return _style.nutTop + (_style.endTop - _style.nutTop) * f;
}

double BoardPicture::bottomAt(double x) const {
    const double f = (x - _style.nutX) / (wireX(24) - _style.nutX);
    return _style.nutBottom + (_style.endBottom - _style.nutBottom) * f;
}

// Also the area the cache covers, so whatever is painted outside it does not show in the cached
// picture. The default shape gives x from -2 to 1563.
QRectF BoardPicture::boundingRect() const {
    const double end = wireX(24) + _style.overhang;
    return QRectF(-2, 0, end + 4, 200);
}

void BoardPicture::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    // The grain and gradients cost milliseconds; every later repaint (a marker lighting up
    // above the board) copies the picture drawn once at the scale in force.
    const QTransform t = painter->worldTransform();
    // The lengths of the transformed unit vectors give the scale without sign or rotation, so a
    // mirrored board uses the same cached picture.
    const double sx = std::hypot(t.m11(), t.m12());
    const double sy = std::hypot(t.m21(), t.m22());
    // Rounding to thousandths keeps tiny floating-point differences in the transform from forcing
    // a rebuild.
    const QSizeF scale(std::round(sx * 1000) / 1000, std::round(sy * 1000) / 1000);
    const QRectF bounds = boundingRect();
    const QSize pixels(int(std::ceil(bounds.width() * scale.width())),
                       int(std::ceil(bounds.height() * scale.height())));
    if (pixels.isEmpty())
        return;
    // The default shape takes 1565 x 200 pixels at scale 1, so it passes this limit at a scale of
    // about 7.1.
    if (double(pixels.width()) * pixels.height() > kLargestCache) {
        _cache = QImage(); // too large to keep: paint directly
        paintPicture(painter);
        return;
    }
    if (_cache.isNull() || _cacheScale != scale) {
        _cache = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        _cache.fill(Qt::transparent);
        QPainter p(&_cache);
        // Uses the rounded-up pixel size instead of the scale itself, so the bounds fill the image
        // exactly and drawImage can map it back whole. At scale 0.5 a width of 1565 needs 782.5
        // pixels, gets 783, and is drawn at 783 / 1565.
        p.scale(double(pixels.width()) / bounds.width(), double(pixels.height()) / bounds.height());
        // Moves the left bound, x = -2, to pixel column 0.
        p.translate(-bounds.topLeft());
        paintPicture(&p);
        _cacheScale = scale;
    }
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(bounds, _cache);
    painter->restore();
}

void BoardPicture::paintPicture(QPainter* painter) const {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Order matters: the nut comes after the head and the board to cover the seam between them,
    // and the inlays must lie on the finished wood.
    paintHead(painter);
    paintBoard(painter);
    paintInlays(painter);
    paintNut(painter);
    if (_withShortString)
        paintShortStringPeg(painter);
    painter->restore();
}

void BoardPicture::paintHead(QPainter* painter) const {
    const BoardStyle& s = _style;
    // Reaches 2 px under the nut, so no gap shows between them.
    const QRectF head(0, s.nutTop + 3, s.nutX - s.nutWidth + 2, s.nutBottom - s.nutTop - 6);
    QLinearGradient wood(0, head.top(), 0, head.bottom());
    wood.setColorAt(0, s.headLight);
    wood.setColorAt(0.35, s.headLight.darker(108));
    wood.setColorAt(1, s.headDark);
    painter->setPen(Qt::NoPen);
    painter->setBrush(wood);
    // Starting at x = -12 puts the rounded left corners outside the bounds at -2, so in the cached
    // picture the neck runs straight off the left side.
    painter->drawRoundedRect(head.adjusted(-12, 0, 0, 0), 10, 10);
    if (s.pegboxOpening) {
        // The open pegbox of a bowed instrument, seen from above.
        const QRectF hole = head.adjusted(-4, 14, -6, -14);
        QLinearGradient dark(0, hole.top(), 0, hole.bottom());
        dark.setColorAt(0, QColor(0x12, 0x0a, 0x06));
        dark.setColorAt(1, QColor(0x24, 0x14, 0x0b));
        painter->setBrush(dark);
        painter->drawRoundedRect(hole, 6, 6);
    }
}

void BoardPicture::paintBoard(QPainter* painter) const {
    const BoardStyle& s = _style;
    const double x0 = s.nutX;
    const double x1 = wireX(24) + s.overhang;
    QPainterPath outline;
    outline.moveTo(x0, topAt(x0));
    outline.lineTo(x1, topAt(x1));
    // A rounded board end.
    outline.quadTo(x1 + 10, (topAt(x1) + bottomAt(x1)) / 2, x1, bottomAt(x1));
    outline.lineTo(x0, bottomAt(x0));
    outline.closeSubpath();

    // Spans only the board's height at the nut. Towards wire 24 the board is taller (16 to 199
    // against 37 to 178 by default), and there the gradient continues with its end colours.
    QLinearGradient wood(0, s.nutTop, 0, s.nutBottom);
    wood.setColorAt(0, s.woodEdge);
    wood.setColorAt(0.08, s.woodLight);
    wood.setColorAt(0.45, s.woodLight.darker(104));
    wood.setColorAt(0.8, s.woodDark);
    wood.setColorAt(1, s.woodEdge.darker(115));
    painter->setPen(Qt::NoPen);
    painter->setBrush(wood);
    painter->drawPath(outline);

    // Grain: long faint streaks that follow the taper.
    painter->save();
    painter->setClipPath(outline);
    // Seeded from the scale length, so boards of different length get different grain. Each streak
    // draws six numbers in a fixed order; adding, removing or moving a call to next() changes the
    // streaks that follow.
    Lcg noise(0x5eed0000u + std::uint32_t(s.scaleLength));
    QColor grain = s.grain;
    for (int i = 0; i < 70; ++i) {
        const double v = noise.next();
        // A streak may start up to 80 px before the nut or run past the board's end; the clip path
        // trims it.
        const double start = x0 + noise.next() * (x1 - x0) * 0.9 - 80;
        const double length = 120 + noise.next() * 520;
        const double wave = (noise.next() - 0.5) * 3;
        grain.setAlphaF(float(s.grainAlpha * (0.35 + 0.65 * noise.next())));
        painter->setPen(QPen(grain, 0.6 + noise.next() * 1.2));
        QPainterPath streak;
        // v is a fixed share of the board's height at each x, which makes a streak follow the
        // taper: v = 0.5 stays on the centre line, values near 0 or 1 follow an edge.
        auto yAt = [&](double x) { return topAt(x) + v * (bottomAt(x) - topAt(x)); };
        streak.moveTo(start, yAt(start));
        streak.quadTo(start + length / 2, yAt(start + length / 2) + wave, start + length,
                      yAt(start + length) + wave / 2);
        painter->drawPath(streak);
    }
    // A soft sheen along the upper third, and a shaded lower edge.
    QLinearGradient sheen(0, s.nutTop, 0, s.nutBottom);
    sheen.setColorAt(0, QColor(255, 255, 255, 0));
    sheen.setColorAt(0.22, QColor(255, 255, 255, 18));
    sheen.setColorAt(0.4, QColor(255, 255, 255, 0));
    sheen.setColorAt(0.92, QColor(0, 0, 0, 0));
    sheen.setColorAt(1, QColor(0, 0, 0, 70));
    painter->setPen(Qt::NoPen);
    painter->setBrush(sheen);
    painter->drawPath(outline);
    // Ends the clip as well, so the edge lines below are not trimmed by the outline.
    painter->restore();

    if (s.binding) {
        painter->setPen(QPen(s.bindingColor, 2.2));
        painter->drawLine(QPointF(x0, topAt(x0) + 1), QPointF(x1, topAt(x1) + 1));
        painter->drawLine(QPointF(x0, bottomAt(x0) - 1), QPointF(x1, bottomAt(x1) - 1));
    } else {
        // Bevelled edges catch a little light.
        painter->setPen(QPen(s.woodEdge.lighter(150), 1.0));
        painter->drawLine(QPointF(x0, topAt(x0) + 0.5), QPointF(x1, topAt(x1) + 0.5));
        painter->setPen(QPen(s.woodEdge.darker(140), 1.0));
        painter->drawLine(QPointF(x0, bottomAt(x0) - 0.5), QPointF(x1, bottomAt(x1) - 0.5));
    }
}

void BoardPicture::paintInlays(QPainter* painter) const {
    const BoardStyle& s = _style;
    for (int fret : s.inlayFrets) {
        // Midway between the wires on both sides of the fret, so fret numbers must start at 1. For
        // fret 12 with the default shape the wires are at 976 and 1035, and the inlay is at
        // 1005.5.
        const double x = (wireX(fret - 1) + wireX(fret)) / 2;
        const double mid = (topAt(x) + bottomAt(x)) / 2;
        // Shrinks the dot where wires are close: the 59 px before wire 12 give the full 7, the 30
        // px before wire 24 give 6.
        const double r = std::min(7.0, (wireX(fret) - wireX(fret - 1)) / 5);
        QRadialGradient pearl(QPointF(x - r / 3, mid - r / 3), r * 1.4);
        pearl.setColorAt(0, s.inlayColor.lighter(115));
        pearl.setColorAt(1, s.inlayColor.darker(110));
        painter->setPen(Qt::NoPen);
        painter->setBrush(pearl);
        if (fret % 12 == 0) {
            // A quarter of the board's height each way from the middle puts the two dots at one
            // quarter and three quarters.
            const double gap = (bottomAt(x) - topAt(x)) / 4;
            painter->drawEllipse(QPointF(x, mid - gap), r, r);
            painter->drawEllipse(QPointF(x, mid + gap), r, r);
        } else {
            painter->drawEllipse(QPointF(x, mid), r, r);
        }
    }
}

void BoardPicture::paintNut(QPainter* painter) const {
    const BoardStyle& s = _style;
    // Ends at nutX, where wire 0 stands, and overlaps the board's edges by 1 px at top and bottom.
    const QRectF nut(s.nutX - s.nutWidth, s.nutTop - 1, s.nutWidth, s.nutBottom - s.nutTop + 2);
    QLinearGradient shade(nut.left(), 0, nut.right(), 0);
    shade.setColorAt(0, s.nutDark);
    shade.setColorAt(0.35, s.nutLight);
    shade.setColorAt(1, s.nutDark);
    painter->setPen(Qt::NoPen);
    painter->setBrush(shade);
    painter->drawRoundedRect(nut, 1.5, 1.5);
}

void BoardPicture::paintShortStringPeg(QPainter* painter) const {
    // The short string's tuning peg at the side of the neck, and the spike it runs over.
    const double x = _style.shortStringPegX;
    // At the default x of 300 the board's edge is near 33, so the peg, 8 px in radius, covers
    // about y 15 to 31 and stays inside the bounds.
    const double y = topAt(x) - 2;
    QRadialGradient metal(QPointF(x - 2, y - 10), 12);
    metal.setColorAt(0, QColor(0xf1, 0xf2, 0xf2));
    metal.setColorAt(1, QColor(0x80, 0x82, 0x85));
    painter->setPen(QPen(QColor(0x41, 0x40, 0x42), 1));
    painter->setBrush(metal);
    painter->drawEllipse(QPointF(x, y - 8), 8, 8);
    painter->setBrush(QColor(0xe6, 0xe7, 0xe8));
    painter->drawEllipse(QPointF(x + 35, topAt(x + 35) + 12), 2.5, 2.5);
}

} // namespace velmora
