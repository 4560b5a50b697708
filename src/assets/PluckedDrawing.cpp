// Outlines are closed Catmull-Rom splines through a few hand-placed points, turned into cubic
// Bezier segments (control points at a sixth of the neighbours' difference), or for the solid
// bodies cubic segments through knots with their own handles; a solid body's pickguard is its
// outline moved inwards along the normals, cut by a free edge and rounded by averaging; frets
// lie where equal temperament puts them, 1 - 2^(-n/12) of the sounding length from the nut.
#include "assets/PluckedDrawing.h"

#include "assets/PluckedShape.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <vector>

namespace velmora {

namespace {

constexpr double kPi = 3.14159265358979;

using Points = std::vector<QPointF>;

QPainterPath smoothClosed(const Points& pts) {
    QPainterPath path(pts.front());
    const size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
        const QPointF& p0 = pts[(i + n - 1) % n];
        const QPointF& p1 = pts[i];
        const QPointF& p2 = pts[(i + 1) % n];
        const QPointF& p3 = pts[(i + 2) % n];
        path.cubicTo(p1 + (p2 - p0) / 6, p2 - (p3 - p1) / 6, p2);
    }
    path.closeSubpath();
    return path;
}

// The right half from the top centre to the bottom centre, mirrored into a whole outline.
QPainterPath symmetric(const Points& right) {
    Points all = right;
    for (size_t i = right.size() - 2; i >= 1; --i)
        all.emplace_back(-right[i].x(), right[i].y());
    return smoothClosed(all);
}

// Points given as parts of the half width (x) and of the body's length (y).
Points scaled(const Points& unit, double halfWidth, double top, double length) {
    Points out;
    out.reserve(unit.size());
    for (const QPointF& u : unit)
        out.emplace_back(u.x() * halfWidth, top + u.y() * length);
    return out;
}

// A closed outline of cubic Bezier segments through the knots, smooth at each.
QPainterPath throughKnots(const std::vector<PluckedShape::Knot>& knots) {
    QPainterPath path;
    if (knots.empty())
        return path;
    path.moveTo(knots.front().at);
    const size_t n = knots.size();
    for (size_t i = 0; i < n; ++i) {
        const PluckedShape::Knot& from = knots[i];
        const PluckedShape::Knot& to = knots[(i + 1) % n];
        path.cubicTo(from.at + from.handle, to.at - to.handle, to.at);
    }
    path.closeSubpath();
    return path;
}

// Points evenly along a closed outline.
Points evenlyAlong(const QPainterPath& outline, double spacing) {
    const int n = std::max(16, int(outline.length() / spacing));
    Points out;
    out.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        out.push_back(outline.pointAtPercent(double(i) / n));
    return out;
}

// A closed line of close points moved inwards by a distance, along each point's normal.
Points insetLine(const Points& line, double by) {
    const size_t n = line.size();
    double area = 0;
    for (size_t i = 0; i < n; ++i) {
        const QPointF& a = line[i];
        const QPointF& b = line[(i + 1) % n];
        area += a.x() * b.y() - b.x() * a.y();
    }
    const double side = area > 0 ? 1 : -1;
    Points out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const QPointF t = line[(i + 1) % n] - line[(i + n - 1) % n];
        const double len = std::hypot(t.x(), t.y());
        if (len <= 0)
            continue;
        out.push_back(line[i] + QPointF(-t.y(), t.x()) * (side * by / len));
    }
    return out;
}

QPainterPath closedPath(const Points& pts) {
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(pts.begin(), pts.end())));
    path.closeSubpath();
    return path;
}

// A closed line's corners rounded off: each point, a unit apart, averaged with its neighbours
// within a reach, a few times over.
Points softened(const Points& line, int reach) {
    Points pts = evenlyAlong(closedPath(line), 1);
    const size_t n = pts.size();
    for (int pass = 0; pass < 3; ++pass) {
        Points next(n);
        for (size_t i = 0; i < n; ++i) {
            QPointF sum;
            for (int k = -reach; k <= reach; ++k)
                sum += pts[(i + n + size_t(k + reach) - size_t(reach)) % n];
            next[i] = sum / (2 * reach + 1);
        }
        pts = std::move(next);
    }
    return pts;
}

QPainterPath bodyOutline(const PluckedShape& s) {
    const double w = s.bodyHalfWidth;
    const double t = s.bodyTop;
    const double len = s.bodyBottom - s.bodyTop;
    switch (s.body) {
    case PluckedShape::Body::Guitar: {
        const double u = s.upperBout;
        const double v = s.waist;
        return symmetric(scaled({{0, 0},
                                 {0.6 * u, 0.02},
                                 {0.93 * u, 0.1},
                                 {u, 0.21},
                                 {v + 0.45 * (u - v), 0.34},
                                 {v, 0.45},
                                 {v + 0.55 * (1 - v), 0.57},
                                 {0.98, 0.69},
                                 {0.95, 0.84},
                                 {0.68, 0.965},
                                 {0, 1}},
                                w, t, len));
    }
    case PluckedShape::Body::Teardrop:
        return symmetric(scaled({{0, 0},
                                 {0.22, 0.02},
                                 {0.5, 0.13},
                                 {0.8, 0.32},
                                 {0.97, 0.52},
                                 {0.99, 0.69},
                                 {0.9, 0.84},
                                 {0.62, 0.965},
                                 {0, 1}},
                                w, t, len));
    case PluckedShape::Body::Bowl:
        return symmetric(scaled({{0, 0},
                                 {0.2, 0.015},
                                 {0.46, 0.11},
                                 {0.72, 0.28},
                                 {0.92, 0.48},
                                 {1, 0.66},
                                 {0.95, 0.83},
                                 {0.68, 0.96},
                                 {0, 1}},
                                w, t, len));
    case PluckedShape::Body::Solid:
        return throughKnots(s.outline);
    case PluckedShape::Body::Drum: {
        QPainterPath circle;
        circle.addEllipse(QPointF(0, s.holeY), w, w);
        return circle;
    }
    }
    return {};
}

double neckHalfAt(const PluckedShape& s, double y) {
    const double f = (y - s.nut) / (s.bodyTop - s.nut);
    return s.neckAtNut + (s.neckAtBody - s.neckAtNut) * f;
}

double fretY(const PluckedShape& s, int n) {
    return s.nut + (s.bridge - s.nut) * (1 - std::pow(2.0, -n / 12.0));
}

// --- The body -----------------------------------------------------------------------------

void paintSpruceGrain(QPainter& p, const PluckedShape& s, const QPainterPath& body) {
    p.save();
    p.setClipPath(body);
    p.setBrush(Qt::NoBrush);
    const double w = s.bodyHalfWidth;
    for (int i = -14; i <= 14; ++i) {
        const double x = i * w / 13.5 + (i % 3) * 0.8;
        QPainterPath grain;
        grain.moveTo(x, s.bodyTop - 4);
        grain.cubicTo(x + 1.4, s.bodyTop + 60, x - 1.2, s.bodyBottom - 60, x + 0.7,
                      s.bodyBottom + 4);
        const int a = 20 + (i * 37 % 5 + 5) % 5 * 6;
        p.setPen(QPen(QColor(80, 40, 12, a), i % 2 ? 0.55 : 0.85));
        p.drawPath(grain);
    }
    p.restore();
}

// Figured wood (koa, the resonator's mahogany): soft wavy bands across the grain.
void paintFigure(QPainter& p, const PluckedShape& s, const QPainterPath& body) {
    p.save();
    p.setClipPath(body);
    p.setBrush(Qt::NoBrush);
    const double w = s.bodyHalfWidth;
    for (int i = -10; i <= 10; ++i) {
        const double x = i * w / 9.5;
        QPainterPath grain;
        grain.moveTo(x, s.bodyTop - 4);
        for (double y = s.bodyTop; y <= s.bodyBottom + 4; y += 12)
            grain.lineTo(x + 2.2 * std::sin(y / 9.0 + i), y);
        p.setPen(QPen(QColor(60, 22, 6, 26 + (i + 20) % 3 * 10), 1.1));
        p.drawPath(grain);
    }
    for (int k = 0; k < 14; ++k) {
        const double y = s.bodyTop + (k + 0.5) * (s.bodyBottom - s.bodyTop) / 14;
        p.setPen(QPen(QColor(255, 220, 160, 18), 3.2));
        QPainterPath band;
        band.moveTo(-w - 4, y);
        band.cubicTo(-w / 3, y - 5, w / 3, y + 5, w + 4, y - 2);
        p.drawPath(band);
    }
    p.restore();
}

QBrush topBrush(const PluckedShape& s) {
    const double len = s.bodyBottom - s.bodyTop;
    if (s.sunburst) {
        const QPointF centre(0,
                             s.bodyTop + len * (s.body == PluckedShape::Body::Solid ? 0.62 : 0.6));
        QRadialGradient burst(centre, len * 0.58, centre + QPointF(-6, -10));
        burst.setColorAt(0, s.topLight);
        burst.setColorAt(0.38, s.topLight);
        burst.setColorAt(0.64, s.topMid);
        burst.setColorAt(0.86, s.topDark);
        burst.setColorAt(1, s.topEdge);
        return burst;
    }
    const QPointF centre(-s.bodyHalfWidth * 0.22, s.bodyTop + len * 0.38);
    QRadialGradient varnish(centre, len * 0.78, centre + QPointF(-8, -12));
    varnish.setColorAt(0, s.topLight);
    varnish.setColorAt(0.38, s.topMid);
    varnish.setColorAt(0.78, s.topDark);
    varnish.setColorAt(1, s.topEdge);
    return varnish;
}

// The lute's bowl, a little wider than its top: the edges of its ribs, light wood parted by
// fine dark joints, the outer ones turned further away and so in deeper shade.
void paintBowl(QPainter& p, const QPainterPath& body, double centreY) {
    const QColor ribs[] = {QColor(0x5A2E12), QColor(0x94582A), QColor(0xB87A40), QColor(0xCB9152),
                           QColor(0xD9A462)};
    const double grow[] = {1.1, 1.078, 1.057, 1.037, 1.018};
    for (int i = 0; i < 5; ++i) {
        QTransform t;
        t.translate(0, centreY);
        t.scale(grow[i], 1 + (grow[i] - 1) * 0.35);
        t.translate(0, -centreY);
        p.setBrush(ribs[i]);
        p.setPen(QPen(QColor(0x2A1408), i == 0 ? 1.1 : 0.6));
        p.drawPath(t.map(body));
    }
}

void paintRosette(QPainter& p, const PluckedShape& s, double rx, double ry) {
    const QPointF c(0, s.holeY);
    p.setBrush(Qt::NoBrush);
    // Rings of purfling, and a mosaic band between them.
    p.setPen(QPen(QColor(0x1E0E06), 1.3));
    p.drawEllipse(c, rx + 9, ry + 9);
    p.drawEllipse(c, rx + 3.2, ry + 3.2);
    p.setPen(QPen(s.binding, 0.8));
    p.drawEllipse(c, rx + 8, ry + 8);
    const int tiles = 56;
    for (int i = 0; i < tiles; ++i) {
        const double a0 = 2 * kPi * i / tiles;
        const double a1 = 2 * kPi * (i + 0.62) / tiles;
        QPainterPath tile;
        tile.moveTo(c + QPointF(std::cos(a0) * (rx + 4.4), std::sin(a0) * (ry + 4.4)));
        tile.lineTo(c + QPointF(std::cos(a0) * (rx + 7.2), std::sin(a0) * (ry + 7.2)));
        tile.lineTo(c + QPointF(std::cos(a1) * (rx + 7.2), std::sin(a1) * (ry + 7.2)));
        tile.lineTo(c + QPointF(std::cos(a1) * (rx + 4.4), std::sin(a1) * (ry + 4.4)));
        tile.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(i % 2 ? QColor(0x2A1408) : QColor(0xE9C98E));
        p.drawPath(tile);
    }
}

void paintHoleInside(QPainter& p, const QPointF& c, double rx, double ry) {
    QRadialGradient inside(c + QPointF(rx * 0.25, ry * 0.3), std::max(rx, ry));
    inside.setColorAt(0, QColor(0x2E190C));
    inside.setColorAt(0.7, QColor(0x120804));
    inside.setColorAt(1, QColor(0x050201));
    p.setBrush(inside);
    p.setPen(QPen(QColor(0x1A0A04), 1.2));
    p.drawEllipse(c, rx, ry);
}

// The lute's rose: a lattice carved from the top over the dark hole.
void paintRose(QPainter& p, const PluckedShape& s) {
    const QPointF c(0, s.holeY);
    const double r = s.holeRadius;
    paintHoleInside(p, c, r, r);
    p.save();
    QPainterPath disc;
    disc.addEllipse(c, r, r);
    p.setClipPath(disc);
    p.setBrush(Qt::NoBrush);
    const QPen carved(s.topDark, 1.5, Qt::SolidLine, Qt::RoundCap);
    p.setPen(carved);
    // Two squares turned against each other: the eight-pointed star, then its interlace.
    for (int square = 0; square < 2; ++square) {
        QPainterPath sq;
        for (int k = 0; k <= 4; ++k) {
            const double a = kPi / 4 * square + kPi / 2 * k;
            const QPointF pt = c + QPointF(std::cos(a), std::sin(a)) * (r * 0.92);
            if (k == 0)
                sq.moveTo(pt);
            else
                sq.lineTo(pt);
        }
        p.drawPath(sq);
    }
    for (int k = 0; k < 16; ++k) {
        const double a = kPi / 8 * k;
        p.drawLine(c + QPointF(std::cos(a), std::sin(a)) * (r * 0.36),
                   c + QPointF(std::cos(a), std::sin(a)) * r);
    }
    p.drawEllipse(c, r * 0.36, r * 0.36);
    p.drawEllipse(c, r * 0.64, r * 0.64);
    for (int k = 0; k < 8; ++k) {
        const double a = kPi / 4 * k + kPi / 8;
        p.drawEllipse(c + QPointF(std::cos(a), std::sin(a)) * (r * 0.8), r * 0.13, r * 0.13);
    }
    // A small star at the centre.
    for (int k = 0; k < 6; ++k) {
        const double a = kPi / 3 * k;
        p.drawLine(c, c + QPointF(std::cos(a), std::sin(a)) * (r * 0.3));
    }
    p.restore();
    // The carved rings around it.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(s.topEdge, 1.1));
    p.drawEllipse(c, r + 1.5, r + 1.5);
    p.drawEllipse(c, r + 6, r + 6);
    p.setPen(QPen(s.topDark, 0.8));
    p.drawEllipse(c, r + 4, r + 4);
    p.setPen(Qt::NoPen);
    p.setBrush(s.topEdge);
    for (int k = 0; k < 36; ++k) {
        const double a = 2 * kPi * k / 36;
        p.drawEllipse(c + QPointF(std::cos(a), std::sin(a)) * (r + 9), 0.9, 0.9);
    }
}

QPainterPath mandolinFHole(const PluckedShape& s, double side) {
    const double x = s.bodyHalfWidth * 0.42 * side;
    const double y = s.holeY;
    QPainterPath path;
    path.moveTo(x + 6 * side, y - 30);
    path.cubicTo(x - 7 * side, y - 16, x + 9 * side, y + 18, x - 4 * side, y + 32);
    return path;
}

void paintFHoles(QPainter& p, const PluckedShape& s) {
    const QColor dark(0x140603);
    for (double side : {1.0, -1.0}) {
        const double x = s.bodyHalfWidth * 0.42 * side;
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(dark, 3.4, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(mandolinFHole(s, side));
        p.setPen(Qt::NoPen);
        p.setBrush(dark);
        p.drawEllipse(QPointF(x + 6 * side, s.holeY - 30), 3.2, 3.2);
        p.drawEllipse(QPointF(x - 4 * side, s.holeY + 32), 3.6, 3.6);
        p.setPen(QPen(dark, 1.3));
        p.drawLine(QPointF(x - 4, s.holeY + 1), QPointF(x + 4, s.holeY + 1));
    }
}

void paintGuard(QPainter& p, const PluckedShape& s) {
    const double w = s.bodyHalfWidth;
    const double t = s.bodyTop;
    const double len = s.bodyBottom - s.bodyTop;
    QPainterPath guard;
    if (s.body == PluckedShape::Body::Guitar) {
        // A teardrop on the treble side below the sound hole.
        const double r = s.holeRadius;
        guard = smoothClosed({{r * 0.2, s.holeY + r + 9},
                              {r * 1.0, s.holeY + r + 12},
                              {r * 1.9, s.holeY + r * 0.9},
                              {r * 2.05, s.holeY},
                              {r * 1.55, s.holeY - r * 0.7},
                              {r * 1.05, s.holeY - r * 0.55}});
        QPainterPath ring;
        ring.addEllipse(QPointF(0, s.holeY), r + 9.5, r + 9.5);
        guard = guard.subtracted(ring);
    } else if (s.body == PluckedShape::Body::Solid) {
        // The body's own edge a little inside, cut by the guard's free edge.
        const Points edge = insetLine(evenlyAlong(bodyOutline(s), 0.7), s.guardInset);
        const QPolygonF region = throughKnots(s.guardRegion).toFillPolygon();
        const QPolygonF cut =
            QPolygonF(QList<QPointF>(edge.begin(), edge.end())).intersected(region);
        guard = closedPath(softened(Points(cut.begin(), cut.end()), 3));
    } else {
        // The mandolin's raised finger rest along the treble edge, clear of the f-hole.
        guard = smoothClosed(scaled(
            {{0.56, 0.58}, {0.7, 0.59}, {0.84, 0.69}, {0.87, 0.8}, {0.8, 0.85}, {0.64, 0.71}}, w, t,
            len));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 90));
        p.drawPath(guard.translated(3, 4));
    }
    const bool pale = s.guard.lightness() > 160;
    QRadialGradient shell(QPointF(0, t + len * 0.45), len * 0.6);
    shell.setColorAt(0, s.guard.lighter(pale ? 102 : 150));
    shell.setColorAt(1, s.guard);
    p.setBrush(shell);
    p.setPen(QPen(pale ? QColor(0x9A948A) : QColor(0x1A0804), 0.9));
    p.drawPath(guard);
    if (!pale) {
        // Mottling of the tortoiseshell.
        p.save();
        p.setClipPath(guard);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 40; ++i) {
            const double x = -w + std::fmod(i * 37.7, 2 * w);
            const double y = t + std::fmod(i * 53.3, len);
            p.setBrush(QColor(20, 6, 2, 45 + i % 3 * 20));
            p.drawEllipse(QPointF(x, y), 2.2 + i % 4 * 0.8, 1.5 + i % 3 * 0.7);
        }
        p.restore();
    } else {
        // The bevelled edge of a white guard.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0x2A2A2A), 0.6));
        QTransform in;
        const QPointF mid = guard.boundingRect().center();
        in.translate(mid.x(), mid.y());
        in.scale(0.985, 0.985);
        in.translate(-mid.x(), -mid.y());
        p.drawPath(in.map(guard));
    }
    if (s.body == PluckedShape::Body::Solid) {
        // Its screws, evenly along a line just inside the edge.
        const QPainterPath line = closedPath(insetLine(evenlyAlong(guard, 1), 3));
        p.setPen(QPen(QColor(0x6A6E72), 0.4));
        p.setBrush(QColor(0xC8CCD0));
        const int screws = 11;
        for (int k = 0; k < screws; ++k)
            p.drawEllipse(line.pointAtPercent((k + 0.5) / screws), 1.3, 1.3);
    }
}

void paintSheen(QPainter& p, const PluckedShape& s, const QPainterPath& body, int strength) {
    const double len = s.bodyBottom - s.bodyTop;
    const QPointF c(-s.bodyHalfWidth * 0.35, s.bodyTop + len * 0.3);
    QRadialGradient sheen(c, len * 0.3);
    sheen.setColorAt(0, QColor(255, 240, 210, strength));
    sheen.setColorAt(1, QColor(255, 240, 210, 0));
    p.save();
    p.setClipPath(body);
    p.setPen(Qt::NoPen);
    p.setBrush(sheen);
    p.drawEllipse(c, len * 0.3, len * 0.24);
    p.restore();
}

void paintBody(QPainter& p, const PluckedShape& s) {
    const QPainterPath body = bodyOutline(s);
    const double centreY = (s.bodyTop + s.bodyBottom) / 2;
    // Sides: a darker copy a little lower, for depth.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2A0F05));
    p.drawPath(body.translated(2.5, 3.5));
    if (s.body == PluckedShape::Body::Bowl)
        paintBowl(p, body, centreY);

    p.setBrush(topBrush(s));
    p.setPen(QPen(QColor(0x1E0B04), 1.5));
    p.drawPath(body);
    if (s.spruceTop)
        paintSpruceGrain(p, s, body);
    else if (s.body != PluckedShape::Body::Solid)
        paintFigure(p, s, body);

    if (s.body == PluckedShape::Body::Solid) {
        // The rolled edge of a solid body: a light rim inside a dark one.
        p.save();
        p.setClipPath(body);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 255, 255, 40), 5));
        p.drawPath(body.translated(1.2, 1.6));
        p.setPen(QPen(QColor(0, 0, 0, 90), 4));
        p.drawPath(body.translated(-1.4, -1.8));
        p.restore();
    } else {
        // Binding along the edge.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(s.binding, 2.4));
        QTransform in;
        in.translate(0, centreY);
        in.scale(1 - 2.2 / s.bodyHalfWidth, 1 - 2.2 / ((s.bodyBottom - s.bodyTop) / 2));
        in.translate(0, -centreY);
        p.drawPath(in.map(body));
        p.setPen(QPen(QColor(0x1E0B04), 1.1));
        p.drawPath(body);
    }
    paintSheen(p, s, body, s.body == PluckedShape::Body::Solid ? 120 : 90);

    switch (s.hole) {
    case PluckedShape::Hole::Round:
        paintRosette(p, s, s.holeRadius, s.holeRadius);
        paintHoleInside(p, QPointF(0, s.holeY), s.holeRadius, s.holeRadius);
        break;
    case PluckedShape::Hole::Oval:
        paintRosette(p, s, s.holeRadius, s.holeRadius * 1.4);
        paintHoleInside(p, QPointF(0, s.holeY), s.holeRadius, s.holeRadius * 1.4);
        break;
    case PluckedShape::Hole::FHoles:
        paintFHoles(p, s);
        break;
    case PluckedShape::Hole::Rose:
        paintRose(p, s);
        break;
    case PluckedShape::Hole::None:
        break;
    }
    if (s.pickguard)
        paintGuard(p, s);
}

// --- The banjo's pot ---------------------------------------------------------------------

QBrush chrome(QPointF from, QPointF to) {
    QLinearGradient g(from, to);
    g.setColorAt(0, QColor(0x8C9196));
    g.setColorAt(0.35, QColor(0xF4F6F8));
    g.setColorAt(0.6, QColor(0xA9AEB3));
    g.setColorAt(1, QColor(0x5E6368));
    return g;
}

void paintDrum(QPainter& p, const PluckedShape& s) {
    const QPointF c(0, s.holeY);
    const double outer = s.bodyHalfWidth;
    const double head = s.holeRadius;
    // The resonator's wooden rim, seen round the flange.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1A0A04));
    p.drawEllipse(c + QPointF(2.5, 3.5), outer, outer);
    QRadialGradient wood(c + QPointF(-20, -24), outer * 1.3);
    wood.setColorAt(0, s.topLight);
    wood.setColorAt(0.45, s.topMid);
    wood.setColorAt(0.8, s.topDark);
    wood.setColorAt(1, s.topEdge);
    p.setBrush(wood);
    p.setPen(QPen(QColor(0x140602), 1.4));
    p.drawEllipse(c, outer, outer);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xF0E4C8), 1.4));
    p.drawEllipse(c, outer - 2.2, outer - 2.2);
    p.setPen(QPen(QColor(0x1A0A04), 0.8));
    p.drawEllipse(c, outer - 3.6, outer - 3.6);
    // The flange with its ring of openings.
    QConicalGradient steel(c, 120);
    for (int k = 0; k <= 8; ++k)
        steel.setColorAt(k / 8.0, k % 2 ? QColor(0xEEF1F3) : QColor(0x7E8489));
    p.setBrush(steel);
    p.setPen(QPen(QColor(0x3A3E42), 0.8));
    QPainterPath flange;
    flange.addEllipse(c, outer - 4.5, outer - 4.5);
    flange.addEllipse(c, head + 3, head + 3);
    p.drawPath(flange);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2A1408));
    const int hooks = 20;
    for (int k = 0; k < hooks * 2; ++k) {
        const double a = 2 * kPi * (k + 0.5) / (hooks * 2);
        const QPointF at = c + QPointF(std::cos(a), std::sin(a)) * (outer - 7.2);
        p.drawEllipse(at, 1.1, 1.5);
    }
    // Tension hooks from the flange over the hoop, each with its nut.
    for (int k = 0; k < hooks; ++k) {
        const double a = 2 * kPi * k / hooks;
        const QPointF dir(std::cos(a), std::sin(a));
        const QPointF from = c + dir * (head + 1);
        const QPointF to = c + dir * (outer - 9.5);
        p.setPen(QPen(QColor(0x3C4044), 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(from, to);
        p.setPen(QPen(QColor(0xE8EBEE), 1.3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(from, to);
        p.setPen(QPen(QColor(0x3C4044), 0.6));
        p.setBrush(QColor(0xC9CDD1));
        p.drawEllipse(to, 2.1, 2.1);
    }
    // The tension hoop.
    p.setBrush(chrome(c + QPointF(-head, -head), c + QPointF(head, head)));
    p.setPen(QPen(QColor(0x34383C), 0.8));
    QPainterPath hoop;
    hoop.addEllipse(c, head + 3.2, head + 3.2);
    hoop.addEllipse(c, head, head);
    p.drawPath(hoop);
    // The frosted head.
    QRadialGradient skin(c + QPointF(-14, -16), head * 1.3);
    skin.setColorAt(0, QColor(0xFBF8F0));
    skin.setColorAt(0.6, QColor(0xEDE6D6));
    skin.setColorAt(1, QColor(0xC9C0AC));
    p.setBrush(skin);
    p.setPen(QPen(QColor(0x8A8270), 0.8));
    p.drawEllipse(c, head, head);
    p.setPen(Qt::NoPen);
    unsigned seed = 12345;
    for (int i = 0; i < 260; ++i) {
        seed = seed * 1103515245u + 12345u;
        const double a = (seed >> 8) % 6283 / 1000.0;
        seed = seed * 1103515245u + 12345u;
        const double r = std::sqrt((seed >> 8) % 1000 / 1000.0) * (head - 1.5);
        p.setBrush(QColor(120, 110, 90, 26 + int(seed >> 4) % 30));
        p.drawEllipse(c + QPointF(std::cos(a) * r, std::sin(a) * r), 0.6, 0.6);
    }
    // The armrest over the hoop on the lower right.
    QPainterPath rest;
    const QRectF arc(c.x() - head - 5, c.y() - head - 5, 2 * head + 10, 2 * head + 10);
    rest.arcMoveTo(arc, -8);
    rest.arcTo(arc, -8, -62);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x34383C), 6.2, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(rest);
    p.setPen(QPen(QColor(0xDCE0E3), 4.2, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(rest);
}

// --- Pickups, knobs and the metal bridge -------------------------------------------------

void paintPole(QPainter& p, QPointF at, double r) {
    p.setBrush(chrome(at - QPointF(r, r), at + QPointF(r, r)));
    p.setPen(QPen(QColor(0x45494D), 0.4));
    p.drawEllipse(at, r, r);
}

void paintSingleCoil(QPainter& p, QPointF centre, double angle, double halfLength,
                     const std::vector<double>& poles) {
    p.save();
    p.translate(centre);
    p.rotate(angle);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 80));
    p.drawRoundedRect(QRectF(-halfLength + 1, -4 + 1.6, 2 * halfLength, 8.5), 4, 4);
    QLinearGradient cover(0, -4.5, 0, 4.5);
    cover.setColorAt(0, QColor(0xFBF7EC));
    cover.setColorAt(1, QColor(0xD8D0BC));
    p.setBrush(cover);
    p.setPen(QPen(QColor(0x8E8878), 0.7));
    p.drawRoundedRect(QRectF(-halfLength, -4.2, 2 * halfLength, 8.4), 4, 4);
    for (double x : poles)
        paintPole(p, QPointF(x, 0), 1.35);
    p.restore();
}

void paintBlackPickup(QPainter& p, QRectF box, const std::vector<double>& poles) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawRoundedRect(box.translated(1, 1.6), 3, 3);
    QLinearGradient cover(0, box.top(), 0, box.bottom());
    cover.setColorAt(0, QColor(0x3A3A3A));
    cover.setColorAt(0.5, QColor(0x141414));
    cover.setColorAt(1, QColor(0x070707));
    p.setBrush(cover);
    p.setPen(QPen(QColor(Qt::black), 0.7));
    p.drawRoundedRect(box, 3, 3);
    for (double x : poles)
        paintPole(p, QPointF(x, box.center().y()), 1.5);
}

void paintKnob(QPainter& p, QPointF at, double r, bool metal) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 100));
    p.drawEllipse(at + QPointF(1.2, 1.8), r, r);
    if (metal) {
        QConicalGradient knurl(at, 30);
        for (int k = 0; k <= 12; ++k)
            knurl.setColorAt(k / 12.0, k % 2 ? QColor(0xF2F4F6) : QColor(0x7C8186));
        p.setBrush(knurl);
        p.setPen(QPen(QColor(0x3A3E42), 0.6));
        p.drawEllipse(at, r, r);
        p.setBrush(chrome(at - QPointF(r, r), at + QPointF(r, r)));
        p.drawEllipse(at, r * 0.7, r * 0.7);
    } else {
        QRadialGradient cap(at + QPointF(-r * 0.3, -r * 0.3), r * 1.2);
        cap.setColorAt(0, QColor(0xFFFDF6));
        cap.setColorAt(1, QColor(0xCFC7B2));
        p.setBrush(cap);
        p.setPen(QPen(QColor(0x8E8878), 0.7));
        p.drawEllipse(at, r, r);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(at, r * 0.62, r * 0.62);
        p.setPen(QPen(QColor(0x6E6858), 0.6));
        p.drawLine(at, at + QPointF(0, -r * 0.6));
    }
}

std::vector<double> courseXs(int courses, double half) {
    std::vector<double> xs;
    for (int c = 0; c < courses; ++c)
        xs.push_back(courses == 1 ? 0 : -half + 2 * half * c / (courses - 1));
    return xs;
}

void paintElectrics(QPainter& p, const PluckedShape& s) {
    const double spread = s.stringSpread;
    if (s.splitPickup) {
        // A split pickup, its bass half nearer the neck, and a bar pickup nearer the bridge.
        const double y = s.bridge - 60;
        const auto xs = courseXs(s.courses, spread * 0.92);
        paintBlackPickup(p, QRectF(xs[0] - 7, y - 9, xs[1] - xs[0] + 14, 10),
                         {xs[0] - 2, xs[0] + 2, xs[1] - 2, xs[1] + 2});
        paintBlackPickup(p, QRectF(xs[2] - 7, y + 1, xs[3] - xs[2] + 14, 10),
                         {xs[2] - 2, xs[2] + 2, xs[3] - 2, xs[3] + 2});
        const auto bar = courseXs(s.courses, spread * 0.96);
        std::vector<double> poles;
        for (double x : bar) {
            poles.push_back(x - 2);
            poles.push_back(x + 2);
        }
        paintBlackPickup(p, QRectF(-spread - 8, s.bridge - 27, 2 * spread + 16, 9), poles);
    } else {
        // Each pole under its string, where the strings run at that pickup.
        const double nutHalf = s.neckAtNut - 2.0;
        const auto polesAt = [&](double y) {
            return courseXs(s.courses,
                            nutHalf + (spread - nutHalf) * (y - s.nut) / (s.bridge - s.nut));
        };
        for (const auto& [dy, angle] : {std::pair{54.0, 0.0}, {33.0, 0.0}, {13.0, -9.0}})
            paintSingleCoil(p, QPointF(0, s.bridge - dy), angle, spread + 7,
                            polesAt(s.bridge - dy));
    }
    // Volume and tone knobs, the selector and the jack, placed from the bridge.
    const double b = s.bridge;
    if (s.splitPickup) {
        // Two knobs on a chrome plate.
        p.save();
        p.translate(38, b + 7);
        p.rotate(-38);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 90));
        p.drawRoundedRect(QRectF(-15 + 1, -7 + 1.6, 30, 14), 7, 7);
        p.setBrush(chrome(QPointF(-15, -7), QPointF(15, 7)));
        p.setPen(QPen(QColor(0x3A3E42), 0.6));
        p.drawRoundedRect(QRectF(-15, -7, 30, 14), 7, 7);
        paintKnob(p, QPointF(-7.5, 0), 5.2, true);
        paintKnob(p, QPointF(7.5, 0), 5.2, true);
        p.restore();
        return;
    }
    paintKnob(p, QPointF(36, b + 3), 5.6, false);
    paintKnob(p, QPointF(42, b + 18), 5.6, false);
    paintKnob(p, QPointF(44.5, b + 32.5), 5.6, false);
    p.save();
    p.translate(46, b - 23);
    p.rotate(-35);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1A1A1A));
    p.drawRoundedRect(QRectF(-1.2, -7, 2.4, 14), 1.2, 1.2);
    p.setBrush(QColor(0xF8F4E8));
    p.setPen(QPen(QColor(0x8E8878), 0.5));
    p.drawRoundedRect(QRectF(-2.2, -6, 4.4, 4.6), 1.6, 1.6);
    p.restore();
    p.save();
    p.translate(22, b + 51);
    p.rotate(-24);
    p.setBrush(chrome(QPointF(-5, -3), QPointF(5, 3)));
    p.setPen(QPen(QColor(0x3A3E42), 0.6));
    QPainterPath jack;
    jack.moveTo(-8, 0);
    jack.quadTo(0, -6, 8, 0);
    jack.quadTo(0, 6, -8, 0);
    p.drawPath(jack);
    p.setBrush(QColor(0x111111));
    p.drawEllipse(QPointF(0, 0), 2, 2);
    p.restore();
}

std::vector<double> bridgeXs(const PluckedShape& s);

void paintMetalBridge(QPainter& p, const PluckedShape& s) {
    const double spread = s.stringSpread;
    const double b = s.bridge;
    const bool bass = s.splitPickup;
    const QRectF plate = bass ? QRectF(-spread - 9, b - 10, 2 * spread + 18, 30)
                              : QRectF(-spread - 8, b - 7, 2 * spread + 16, 24);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawRoundedRect(plate.translated(1.2, 1.8), 2, 2);
    p.setBrush(chrome(plate.topLeft(), plate.bottomRight()));
    p.setPen(QPen(QColor(0x3A3E42), 0.7));
    p.drawRoundedRect(plate, 2, 2);
    const auto xs = bridgeXs(s);
    // A saddle per string, the guitar's set back a little for the wound strings' intonation,
    // and behind them the holes the strings pass through.
    const double sw = bass ? 7 : 3.6;
    const double stagger[] = {1.8, 1.1, 0.4, 1.6, 0.9, 0};
    for (size_t i = 0; i < xs.size(); ++i) {
        const QRectF saddle(xs[i] - sw / 2, b - 3 + (bass ? 0 : stagger[i % 6]), sw, bass ? 12 : 8);
        p.setBrush(chrome(saddle.topLeft(), saddle.bottomRight()));
        p.setPen(QPen(QColor(0x2E3236), 0.5));
        p.drawRect(saddle);
        p.setPen(QPen(QColor(0x2E3236), 0.5));
        p.drawLine(QPointF(saddle.left(), saddle.center().y()),
                   QPointF(saddle.right(), saddle.center().y()));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1E2024));
    for (const double x : xs)
        p.drawEllipse(QPointF(x, b + (bass ? 14 : 11)), 1.1, 1.1);
    p.setBrush(QColor(0x4A4E52));
    for (double x : {plate.left() + 3, plate.right() - 3})
        p.drawEllipse(QPointF(x, plate.bottom() - 3), 1.2, 1.2);
}

// --- Neck, fingerboard, frets ------------------------------------------------------------

void paintNeck(QPainter& p, const PluckedShape& s) {
    const double end = std::max(s.boardEnd, s.bodyTop + 2);
    const double nHalf = neckHalfAt(s, s.nut);
    const double eHalf = neckHalfAt(s, end);
    QLinearGradient wood(-eHalf, 0, eHalf, 0);
    wood.setColorAt(0, s.neckWood.darker(160));
    wood.setColorAt(0.5, s.neckWood.lighter(115));
    wood.setColorAt(1, s.neckWood.darker(170));
    QPainterPath neck;
    neck.moveTo(-nHalf - 0.8, s.nut - 1);
    neck.lineTo(nHalf + 0.8, s.nut - 1);
    neck.lineTo(eHalf + 0.8, end);
    neck.lineTo(-eHalf - 0.8, end);
    neck.closeSubpath();
    p.setBrush(wood);
    p.setPen(QPen(QColor(0x1A0A04), 0.8));
    p.drawPath(neck);
    if (s.body == PluckedShape::Body::Drum) {
        // The heel over the resonator's rim.
        p.drawRoundedRect(QRectF(-eHalf - 1.5, s.bodyTop - 6, 2 * eHalf + 3, end - s.bodyTop + 6),
                          3, 3);
    }

    // The fingerboard, a shade narrower, to its end over the body.
    const double boardEnd = s.boardEnd;
    const double bHalf = neckHalfAt(s, boardEnd) - 0.4;
    QLinearGradient board(-bHalf, 0, bHalf, 0);
    board.setColorAt(0, s.boardWood.darker(150));
    board.setColorAt(0.45, s.boardWood.lighter(135));
    board.setColorAt(1, s.boardWood.darker(160));
    QPainterPath fb;
    fb.moveTo(-nHalf + 0.4, s.nut);
    fb.lineTo(nHalf - 0.4, s.nut);
    fb.lineTo(bHalf, boardEnd);
    if (s.body == PluckedShape::Body::Teardrop)
        fb.cubicTo(bHalf * 0.4, boardEnd + 5, -bHalf * 0.4, boardEnd + 5, -bHalf, boardEnd);
    else
        fb.lineTo(-bHalf, boardEnd);
    fb.closeSubpath();
    p.setBrush(QColor(0, 0, 0, 70));
    p.setPen(Qt::NoPen);
    p.drawPath(fb.translated(1, 2));
    p.setBrush(board);
    p.setPen(QPen(QColor(0x0A0605), 0.7));
    p.drawPath(fb);

    // Markers between the frets, then the frets themselves.
    const bool guitarDots = s.name.contains(QLatin1String("guitar"));
    const std::vector<int> dots = guitarDots ? std::vector<int>{3, 5, 7, 9, 12, 15, 17, 19, 21}
                                             : std::vector<int>{3, 5, 7, 10, 12, 15, 17};
    if (s.fretDots) {
        for (int n : dots) {
            if (n > s.frets)
                continue;
            const double y = (fretY(s, n - 1) + fretY(s, n)) / 2;
            if (y > boardEnd - 2)
                continue;
            const double r = std::min(2.4, (fretY(s, n) - fretY(s, n - 1)) * 0.22);
            QRadialGradient pearl(QPointF(-r * 0.3, y - r * 0.3), r * 1.6);
            pearl.setColorAt(0, QColor(0xFFFFFF));
            pearl.setColorAt(0.6, QColor(0xE6E4F2));
            pearl.setColorAt(1, QColor(0xB8C4CC));
            p.setBrush(pearl);
            p.setPen(Qt::NoPen);
            const double half = neckHalfAt(s, y);
            if (n == 12) {
                p.drawEllipse(QPointF(-half * 0.45, y), r, r);
                p.drawEllipse(QPointF(half * 0.45, y), r, r);
            } else {
                p.drawEllipse(QPointF(0, y), r, r);
            }
        }
    }
    for (int n = 1; n <= s.frets; ++n) {
        const double y = fretY(s, n);
        if (y > boardEnd - 1.2)
            break;
        const double half = neckHalfAt(s, y) - 0.4;
        if (s.tiedFrets) {
            p.setPen(QPen(QColor(0x100906), 1.9));
            p.drawLine(QPointF(-half - 1.2, y + 0.5), QPointF(half + 1.2, y + 0.5));
            p.setPen(QPen(QColor(0xB79A66), 1.2));
            p.drawLine(QPointF(-half - 1.2, y), QPointF(half + 1.2, y));
        } else {
            p.setPen(QPen(QColor(0, 0, 0, 140), 0.9));
            p.drawLine(QPointF(-half, y + 0.8), QPointF(half, y + 0.8));
            p.setPen(QPen(QColor(0xD9DBDC), 1.05));
            p.drawLine(QPointF(-half, y), QPointF(half, y));
        }
    }
    // The nut.
    p.setBrush(QColor(0xEFE6CF));
    p.setPen(QPen(QColor(0x8A7A5A), 0.5));
    p.drawRect(QRectF(-nHalf, s.nut - 2.6, 2 * nHalf, 2.8));
}

// --- Strings ------------------------------------------------------------------------------

struct StringLine {
    double nutX;
    double bridgeX;
    double gauge;
    QColor colour;
};

std::vector<StringLine> strings(const PluckedShape& s) {
    std::vector<StringLine> out;
    const double nutHalf = s.neckAtNut - (s.paired ? 2.2 : s.shortFifth ? 2.8 : 2.0);
    const auto nutCentres = courseXs(s.courses, nutHalf);
    // The short fifth string takes the place left of the others at the bridge.
    auto bridgeCentres = courseXs(s.courses + (s.shortFifth ? 1 : 0), s.stringSpread);
    if (s.shortFifth)
        bridgeCentres.erase(bridgeCentres.begin());
    const QColor bronze(0xCDAA6E);
    const QColor steel(0xE6E8EA);
    const QColor nickel(0xC2C5C8);
    const QColor gut(0xEDE0BE);
    const QColor nylon(0xF3F0E8);
    for (int c = 0; c < s.courses; ++c) {
        const double f = s.courses == 1 ? 0 : double(c) / (s.courses - 1);
        const bool single = !s.paired || (s.singleTopCourse && c == s.courses - 1);
        double gauge = 1.5 - f * 0.85;
        QColor colour = f < 0.5 ? bronze : steel;
        if (s.splitPickup) {
            gauge = 2.5 - f * 1.0;
            colour = nickel;
        } else if (s.body == PluckedShape::Body::Solid) {
            colour = f < 0.5 ? nickel : steel;
        } else if (s.nylon) {
            colour = s.tiedFrets ? gut : nylon;
            gauge = s.tiedFrets ? 1.3 - f * 0.5 : 1.25;
        } else if (s.body == PluckedShape::Body::Drum) {
            gauge = c == 0 ? 1.05 : 0.85 - f * 0.25;
            colour = c == 0 ? nickel : steel;
        } else if (s.paired) {
            gauge = 1.15 - f * 0.55;
        }
        if (single) {
            out.push_back({nutCentres[size_t(c)], bridgeCentres[size_t(c)], gauge, colour});
        } else {
            out.push_back(
                {nutCentres[size_t(c)] - 0.95, bridgeCentres[size_t(c)] - 1.3, gauge, colour});
            out.push_back({nutCentres[size_t(c)] + 0.95, bridgeCentres[size_t(c)] + 1.3,
                           gauge * 0.92, colour});
        }
    }
    return out;
}

std::vector<double> bridgeXs(const PluckedShape& s) {
    std::vector<double> xs;
    for (const StringLine& line : strings(s))
        xs.push_back(line.bridgeX);
    return xs;
}

// Where each string leaves the bridge: its pin, its knot, the tailpiece or the saddle.
QPointF stringEnd(const PluckedShape& s, const StringLine& line) {
    switch (s.bridgeKind) {
    case PluckedShape::Bridge::Pinned:
        return {line.bridgeX * 1.02, s.bridge + 6.5};
    case PluckedShape::Bridge::Tied:
        return {line.bridgeX, s.bridge + 4.5};
    case PluckedShape::Bridge::Floating:
        return {line.bridgeX * 0.62, s.bodyBottom - (s.body == PluckedShape::Body::Drum ? 30 : 24)};
    case PluckedShape::Bridge::Metal:
        return {line.bridgeX, s.bridge + (s.splitPickup ? 14 : 11)};
    }
    return {};
}

void paintStringsOverBody(QPainter& p, const PluckedShape& s) {
    // Strings over a pale drum head need a deeper shadow to stand out.
    const QColor shadow(0, 0, 0, s.body == PluckedShape::Body::Drum ? 120 : 60);
    for (const StringLine& line : strings(s)) {
        p.setPen(QPen(shadow, line.gauge + 0.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(line.nutX + 0.8, s.nut + 1.5), QPointF(line.bridgeX + 1.2, s.bridge));
        p.setPen(QPen(line.colour, line.gauge, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(line.nutX, s.nut), QPointF(line.bridgeX, s.bridge));
        p.drawLine(QPointF(line.bridgeX, s.bridge), stringEnd(s, line));
    }
    if (s.shortFifth) {
        // From its pip at the fifth fret to the bridge, left of the others.
        const double y5 = fretY(s, 5) + 2;
        const double x5 = -neckHalfAt(s, y5) + 1.6;
        const double bx = -s.stringSpread;
        p.setPen(QPen(shadow, 1.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x5 + 0.8, y5 + 1.5), QPointF(bx + 1.2, s.bridge));
        p.setPen(QPen(QColor(0xE6E8EA), 0.85, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x5, y5), QPointF(bx, s.bridge));
        p.drawLine(QPointF(bx, s.bridge), QPointF(bx * 0.62, s.bodyBottom - 30));
        p.setBrush(QColor(0xE8DCC0));
        p.setPen(QPen(QColor(0x6A5A3A), 0.4));
        p.drawEllipse(QPointF(x5, y5), 1.6, 1.6);
    }
}

// --- Bridges and tailpieces --------------------------------------------------------------

void paintBridgeUnderStrings(QPainter& p, const PluckedShape& s) {
    const double b = s.bridge;
    const double half = s.stringSpread;
    switch (s.bridgeKind) {
    case PluckedShape::Bridge::Pinned: {
        const double wide = half * 2.6;
        QPainterPath br;
        br.moveTo(-wide, b - 5);
        br.cubicTo(-wide * 0.6, b - 8, wide * 0.6, b - 8, wide, b - 5);
        br.cubicTo(wide + 3, b + 2, wide, b + 9, wide * 0.8, b + 9);
        br.cubicTo(wide * 0.4, b + 11, wide * 0.25, b + 15, 0, b + 15);
        br.cubicTo(-wide * 0.25, b + 15, -wide * 0.4, b + 11, -wide * 0.8, b + 9);
        br.cubicTo(-wide, b + 9, -wide - 3, b + 2, -wide, b - 5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 90));
        p.drawPath(br.translated(1.2, 2));
        QLinearGradient wood(0, b - 8, 0, b + 15);
        wood.setColorAt(0, QColor(0x4A2C1C));
        wood.setColorAt(1, QColor(0x1E110A));
        p.setBrush(wood);
        p.setPen(QPen(QColor(0x0E0604), 0.7));
        p.drawPath(br);
        // The saddle, slanted for the bass strings' compensation.
        p.setPen(QPen(QColor(0xF2EAD6), 2.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(-half - 3, b + 1), QPointF(half + 3, b - 1));
        break;
    }
    case PluckedShape::Bridge::Tied: {
        const double wide = half + (s.tiedFrets ? 10 : 8);
        QPainterPath br;
        br.moveTo(-wide, b - 3);
        br.lineTo(wide, b - 3);
        if (s.tiedFrets) {
            // The lute's bridge with its carved ends.
            br.cubicTo(wide + 6, b - 2, wide + 12, b + 1, wide + 14, b + 2);
            br.cubicTo(wide + 8, b + 5, wide + 3, b + 7, wide, b + 7);
            br.lineTo(-wide, b + 7);
            br.cubicTo(-wide - 3, b + 7, -wide - 8, b + 5, -wide - 14, b + 2);
            br.cubicTo(-wide - 12, b + 1, -wide - 6, b - 2, -wide, b - 3);
        } else {
            br.cubicTo(wide + 4, b - 3, wide + 6, b + 7, wide, b + 7);
            br.lineTo(-wide, b + 7);
            br.cubicTo(-wide - 6, b + 7, -wide - 4, b - 3, -wide, b - 3);
        }
        br.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 90));
        p.drawPath(br.translated(1.2, 2));
        QLinearGradient wood(0, b - 3, 0, b + 7);
        wood.setColorAt(0, QColor(0x3A2216));
        wood.setColorAt(1, QColor(0x160C07));
        p.setBrush(wood);
        p.setPen(QPen(QColor(0x0E0604), 0.7));
        p.drawPath(br);
        if (!s.tiedFrets) {
            p.setPen(QPen(QColor(0xF2EAD6), 1.8, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(-half - 2, b), QPointF(half + 2, b));
        }
        break;
    }
    case PluckedShape::Bridge::Floating: {
        // The tailpiece first: the strings run over the bridge to it.
        const double tailTop = s.bodyBottom - (s.body == PluckedShape::Body::Drum ? 32 : 26);
        const double tailBottom = s.bodyBottom - (s.body == PluckedShape::Body::Drum ? 8 : 1);
        QPainterPath tail;
        tail.moveTo(-half * 0.78, tailTop);
        tail.lineTo(half * 0.78, tailTop);
        tail.cubicTo(half * 0.95, tailTop + 8, half * 1.1, tailBottom - 8, half * 0.9, tailBottom);
        tail.cubicTo(half * 0.4, tailBottom + 2, -half * 0.4, tailBottom + 2, -half * 0.9,
                     tailBottom);
        tail.cubicTo(-half * 1.1, tailBottom - 8, -half * 0.95, tailTop + 8, -half * 0.78, tailTop);
        tail.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 100));
        p.drawPath(tail.translated(1.2, 2));
        p.setBrush(chrome(QPointF(-half, tailTop), QPointF(half, tailBottom)));
        p.setPen(QPen(QColor(0x3A3E42), 0.7));
        p.drawPath(tail);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0x6A6E72), 0.6));
        for (int k = 1; k <= 3; ++k) {
            const double y = tailTop + k * (tailBottom - tailTop) / 4;
            QPainterPath scroll;
            scroll.moveTo(-half * 0.5, y);
            scroll.cubicTo(-half * 0.2, y - 3, half * 0.2, y + 3, half * 0.5, y);
            p.drawPath(scroll);
        }
        // The bridge on its two feet.
        const double wide = half + 7;
        QPainterPath br;
        br.moveTo(-wide, b + 4);
        br.lineTo(-wide + 2, b - 2);
        br.lineTo(wide - 2, b - 2);
        br.lineTo(wide, b + 4);
        br.lineTo(wide * 0.45, b + 4);
        br.cubicTo(wide * 0.3, b + 1.5, -wide * 0.3, b + 1.5, -wide * 0.45, b + 4);
        br.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 100));
        p.drawPath(br.translated(1.2, 2.2));
        const bool maple = s.body == PluckedShape::Body::Drum;
        p.setBrush(maple ? QColor(0xE7C98E) : QColor(0x3A2216));
        p.setPen(QPen(maple ? QColor(0x7C5A2A) : QColor(0x0E0604), 0.7));
        p.drawPath(br);
        p.setPen(QPen(maple ? QColor(0x1A120C) : QColor(0xE8DCC0), 1.2));
        p.drawLine(QPointF(-wide + 2.5, b - 1.2), QPointF(wide - 2.5, b - 1.2));
        break;
    }
    case PluckedShape::Bridge::Metal:
        paintMetalBridge(p, s);
        break;
    }
}

void paintBridgeOverStrings(QPainter& p, const PluckedShape& s) {
    if (s.bridgeKind == PluckedShape::Bridge::Pinned) {
        for (const StringLine& line : strings(s)) {
            const QPointF at = stringEnd(s, line);
            QRadialGradient pin(at + QPointF(-0.6, -0.6), 2.4);
            pin.setColorAt(0, QColor(0xFFFFFF));
            pin.setColorAt(1, QColor(0xCFC6B2));
            p.setBrush(pin);
            p.setPen(QPen(QColor(0x5A5040), 0.4));
            p.drawEllipse(at, 1.9, 1.9);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x1A1A1A));
            p.drawEllipse(at, 0.6, 0.6);
        }
    } else if (s.bridgeKind == PluckedShape::Bridge::Tied) {
        p.setBrush(Qt::NoBrush);
        for (const StringLine& line : strings(s)) {
            const QPointF at = stringEnd(s, line);
            p.setPen(QPen(line.colour, line.gauge * 0.8));
            p.drawEllipse(at + QPointF(0.6, 0), 1.3, 1.0);
            p.drawLine(at + QPointF(1.6, 0.2), at + QPointF(3.4, 1.8));
        }
    }
}

// --- Heads --------------------------------------------------------------------------------

void paintTunerButton(QPainter& p, QPointF post, double side, double edge, bool big) {
    const double shaft = big ? 9 : 6;
    const double bx = edge * side + side * (shaft + (big ? 5.5 : 3.8));
    p.setPen(QPen(QColor(0x3A3E42), big ? 2.6 : 1.8));
    p.drawLine(QPointF(edge * side - side * 1, post.y()), QPointF(bx, post.y()));
    p.setPen(QPen(QColor(0xDDE0E3), big ? 1.4 : 0.9));
    p.drawLine(QPointF(edge * side - side * 1, post.y()), QPointF(bx, post.y()));
    const QPointF at(bx, post.y());
    if (big) {
        // A clover key, small enough to clear its neighbours.
        QPainterPath clover;
        for (double dy : {-2.5, 2.5})
            clover.addEllipse(at + QPointF(side * 2, dy), 3.4, 2.6);
        clover.addEllipse(at + QPointF(side * 4.4, 0), 3.1, 3.1);
        p.setBrush(chrome(at - QPointF(5, 5), at + QPointF(5, 5)));
        p.setPen(QPen(QColor(0x3A3E42), 0.6));
        p.drawPath(clover.simplified());
        return;
    }
    QRadialGradient knob(at + QPointF(side * 2, -1.4), 5);
    knob.setColorAt(0, QColor(0xFBF3DE));
    knob.setColorAt(1, QColor(0xB8AC8E));
    p.setBrush(knob);
    p.setPen(QPen(QColor(0x5A5040), 0.6));
    p.drawEllipse(at + QPointF(side * 2.4, 0), 3.6, 2.6);
}

void paintPost(QPainter& p, QPointF at, double r) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 120));
    p.drawEllipse(at + QPointF(0.8, 1.2), r + 0.8, r + 0.8);
    p.setBrush(chrome(at - QPointF(r + 1, r + 1), at + QPointF(r + 1, r + 1)));
    p.setPen(QPen(QColor(0x3A3E42), 0.5));
    p.drawEllipse(at, r + 1.1, r + 1.1);
    p.setBrush(QColor(0xCED2D5));
    p.drawEllipse(at, r, r);
    p.setBrush(QColor(0x2A2C2E));
    p.setPen(Qt::NoPen);
    p.drawEllipse(at, r * 0.35, r * 0.35);
}

QPainterPath sidedHeadOutline(const PluckedShape& s) {
    const double n = s.neckAtNut;
    const double hw = s.headHalfWidth;
    const double top = s.headTop;
    const double bottom = s.nut;
    const double len = bottom - top;
    if (s.body == PluckedShape::Body::Drum) {
        // A peghead with a waisted, scalloped crown.
        return symmetric({{0, top + 6},
                          {hw * 0.45, top},
                          {hw * 0.95, top + 4},
                          {hw * 1.05, top + len * 0.28},
                          {hw * 0.86, top + len * 0.5},
                          {hw * 1.02, top + len * 0.72},
                          {n + 1.5, bottom - 4},
                          {n, bottom + 1},
                          {0, bottom + 1}});
    }
    if (s.paired) {
        // A paddle head, wider at the top.
        return symmetric({{0, top + 1},
                          {hw * 0.7, top + 1.5},
                          {hw * 1.05, top + 7},
                          {hw, top + len * 0.5},
                          {hw * 0.9, top + len * 0.8},
                          {n + 1.5, bottom - 4},
                          {n, bottom + 1},
                          {0, bottom + 1}});
    }
    // A guitar head: flared at the top with a shallow crown.
    return symmetric({{0, top + 2.5},
                      {hw * 0.55, top + 0.5},
                      {hw * 1.06, top + 2},
                      {hw * 1.02, top + len * 0.4},
                      {hw * 0.9, top + len * 0.78},
                      {n + 1.5, bottom - 4},
                      {n, bottom + 1},
                      {0, bottom + 1}});
}

QPainterPath inLineHeadOutline(const PluckedShape& s) {
    const double n = s.neckAtNut;
    const double hw = s.headHalfWidth;
    const double top = s.headTop;
    const double len = s.nut - top;
    // The posts' side (left) runs straight; the treble side curls out into the broad end.
    return smoothClosed({{-n, s.nut + 1},
                         {-n - 2, s.nut - len * 0.12},
                         {-hw + 1, s.nut - len * 0.3},
                         {-hw, s.nut - len * 0.7},
                         {-hw + 1.5, top + 5},
                         {-hw * 0.4, top},
                         {hw * 0.55, top + 3},
                         {hw * 1.05, top + len * 0.16},
                         {hw * 0.9, top + len * 0.34},
                         {n * 0.6, top + len * 0.52},
                         {n * 0.95, s.nut - len * 0.2},
                         {n, s.nut + 1}});
}

void paintHeadFace(QPainter& p, const PluckedShape& s, const QPainterPath& head) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 100));
    p.drawPath(head.translated(1.5, 2.2));
    const QRectF box = head.boundingRect();
    QLinearGradient face(box.left(), 0, box.right(), 0);
    face.setColorAt(0, s.headFace.darker(150));
    face.setColorAt(0.45, s.headFace.lighter(s.headFace.lightness() > 100 ? 112 : 180));
    face.setColorAt(1, s.headFace.darker(160));
    p.setBrush(face);
    p.setPen(QPen(QColor(0x0E0604), 0.9));
    p.drawPath(head);
    if (s.head == PluckedShape::Head::Sided && s.body != PluckedShape::Body::Solid &&
        s.headFace.lightness() < 100) {
        // Binding round the head and a small pearl inlay at its top.
        QTransform in;
        const QPointF c = box.center();
        in.translate(c.x(), c.y());
        in.scale(1 - 2.4 / (box.width() / 2), 1 - 2.4 / (box.height() / 2));
        in.translate(-c.x(), -c.y());
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0xE9DFC8), 0.9));
        p.drawPath(in.map(head));
        const QPointF inlay(0, s.headTop + 12);
        QPainterPath leaf;
        leaf.moveTo(inlay + QPointF(0, -5));
        leaf.cubicTo(inlay + QPointF(4, -2), inlay + QPointF(4, 2), inlay + QPointF(0, 5));
        leaf.cubicTo(inlay + QPointF(-4, 2), inlay + QPointF(-4, -2), inlay + QPointF(0, -5));
        QRadialGradient pearl(inlay, 6);
        pearl.setColorAt(0, QColor(0xFFFFFF));
        pearl.setColorAt(1, QColor(0xBCD0D8));
        p.setBrush(pearl);
        p.setPen(Qt::NoPen);
        p.drawPath(leaf);
        p.drawEllipse(inlay + QPointF(-6, 1), 1.5, 1.5);
        p.drawEllipse(inlay + QPointF(6, 1), 1.5, 1.5);
    }
}

// A thumb piece of a lute's peg, outwards from a cheek at x0 (side -1 left, 1 right), in the
// pegbox's frame.
void paintPegHead(QPainter& p, double x0, double v, double side) {
    QPainterPath head;
    head.moveTo(x0, v - 1.2);
    head.lineTo(x0 + side * 3, v - 1.4);
    head.cubicTo(x0 + side * 4, v - 2.6, x0 + side * 5, v - 2.6, x0 + side * 5.6, v - 1.8);
    head.cubicTo(x0 + side * 8, v - 3.4, x0 + side * 13, v - 4.2, x0 + side * 14.5, v - 2.2);
    head.cubicTo(x0 + side * 15.5, v - 0.8, x0 + side * 15.5, v + 0.8, x0 + side * 14.5, v + 2.2);
    head.cubicTo(x0 + side * 13, v + 4.2, x0 + side * 8, v + 3.4, x0 + side * 5.6, v + 1.8);
    head.cubicTo(x0 + side * 5, v + 2.6, x0 + side * 4, v + 2.6, x0 + side * 3, v + 1.4);
    head.lineTo(x0, v + 1.2);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawPath(head.translated(1.2, 1.6));
    QLinearGradient wood(0, v - 4, 0, v + 4);
    wood.setColorAt(0, QColor(0xF0D9A6));
    wood.setColorAt(0.45, QColor(0xD2A864));
    wood.setColorAt(1, QColor(0x6E4A22));
    p.setBrush(wood);
    p.setPen(QPen(QColor(0x2A1808), 0.55));
    p.drawPath(head);
}

// The lute's pegbox, bent back from the nut and seen from a little to the side: drawn in a
// frame whose across-axis is the nut's and whose along-axis leans back over the left
// shoulder, so the pegs stay parallel to the nut. An open slot between two cheeks, the near
// cheek's outer face showing on the right, the pegs through both cheeks with their heads
// out on alternate sides, each string wound on its peg inside the slot.
std::vector<QPointF> paintPegbox(QPainter& p, const PluckedShape& s, int count) {
    std::vector<QPointF> posts(static_cast<size_t>(count));
    const double n = s.neckAtNut;
    const double boxLength = 78;
    const double lean = 34 * kPi / 180;
    const QTransform frame(1, 0, -std::sin(lean), -std::cos(lean), 0, s.nut - 0.5);
    auto half = [&](double v) { return n - 0.5 - (n - 7.5) * v / boxLength; };
    auto face = [&](double v) { return 10 - 6 * v / boxLength; };
    const double gap = (boxLength - 14) / (count - 1);
    auto pegAt = [&](int k) { return 8 + k * gap; };
    p.save();
    p.setTransform(frame, true);
    // Shadow, then the heads on the far (left) side, partly behind the box.
    QPainterPath box;
    box.moveTo(-n + 0.5, 0);
    box.lineTo(n - 0.5 + face(0), 0);
    box.lineTo(half(boxLength) + face(boxLength), boxLength - 1.5);
    box.cubicTo(half(boxLength) + face(boxLength), boxLength + 3.5, -half(boxLength),
                boxLength + 3.5, -half(boxLength), boxLength);
    box.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 120));
    p.drawPath(box.translated(2, -2.5));
    for (int k = 0; k < count; k += 2)
        paintPegHead(p, -half(pegAt(k)) + 0.5, pegAt(k), -1);
    // The near cheek's outer face, in shade.
    // Its lower edge curls round the bend into the neck's side below the nut.
    QPainterPath cheekFace;
    cheekFace.moveTo(n - 0.5, 0);
    cheekFace.cubicTo(n - 0.5, -4, n - 0.5 + face(0), -3, n - 0.5 + face(0), 0);
    cheekFace.lineTo(half(boxLength) + face(boxLength), boxLength - 1.5);
    cheekFace.lineTo(half(boxLength), boxLength);
    cheekFace.closeSubpath();
    QLinearGradient faceShade(0, 0, 0, boxLength);
    faceShade.setColorAt(0, s.headFace.lighter(125));
    faceShade.setColorAt(0.5, s.headFace);
    faceShade.setColorAt(1, s.headFace.darker(190));
    // The top edges of the cheeks, lit, and the back of the box at its end.
    QPainterPath rims;
    rims.moveTo(-n + 0.5, 0);
    rims.lineTo(n - 0.5, 0);
    rims.lineTo(half(boxLength), boxLength);
    rims.cubicTo(half(boxLength), boxLength + 3.5, -half(boxLength), boxLength + 3.5,
                 -half(boxLength), boxLength);
    rims.closeSubpath();
    QLinearGradient recede(0, 0, 0, boxLength);
    recede.setColorAt(0, s.headFace.lighter(165));
    recede.setColorAt(1, s.headFace.lighter(110));
    p.setBrush(recede);
    p.setPen(QPen(QColor(0x0A0604), 0.8));
    p.drawPath(rims);
    p.setBrush(faceShade);
    p.drawPath(cheekFace);
    // The slot between the cheeks, open from just behind the nut to the closed end.
    const double cheek = 2.6;
    QPainterPath slot;
    slot.moveTo(-n + cheek + 0.5, 2.5);
    slot.lineTo(n - cheek - 0.5, 2.5);
    slot.lineTo(half(boxLength) - cheek * 0.7, boxLength - 5);
    slot.cubicTo(half(boxLength) - cheek * 0.7, boxLength - 2.5, -half(boxLength) + cheek * 0.7,
                 boxLength - 2.5, -half(boxLength) + cheek * 0.7, boxLength - 5);
    slot.closeSubpath();
    QLinearGradient deep(0, 0, 0, boxLength);
    deep.setColorAt(0, QColor(0x1A100A));
    deep.setColorAt(1, QColor(0x050302));
    p.setBrush(deep);
    p.setPen(QPen(QColor(0x050302), 0.5));
    p.drawPath(slot);
    // The pegs' shafts across the slot, in string order from the nut: the treble strings
    // on the first pegs, the bass ones on the last.
    for (int k = 0; k < count; ++k) {
        const double v = pegAt(k);
        const double h = half(v) - cheek;
        p.setPen(QPen(QColor(0x3A2410), 2.6, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(-h, v + 0.4), QPointF(h, v + 0.4));
        p.setPen(QPen(QColor(0xC89A58), 1.8, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(-h, v), QPointF(h, v));
        const int string = count - 1 - k;
        const double across = (double(string) / (count - 1) * 2 - 1) * h * 0.7;
        posts[size_t(string)] = frame.map(QPointF(across, v));
    }
    // The heads on the near side, and the far ends of the shafts poking through.
    for (int k = 1; k < count; k += 2)
        paintPegHead(p, half(pegAt(k)) + face(pegAt(k)) - 0.5, pegAt(k), 1);
    p.setPen(QPen(QColor(0x2A1808), 0.4));
    p.setBrush(QColor(0xB8894A));
    for (int k = 0; k < count; ++k) {
        const double v = pegAt(k);
        const double x = k % 2 ? -half(v) - 1.2 : half(v) + face(v) + 1.2;
        p.drawEllipse(QPointF(x, v), 1.3, 1.1);
    }
    p.restore();
    // The bend: a shadow across the neck just below the nut.
    QLinearGradient bend(0, s.nut, 0, s.nut + 7);
    bend.setColorAt(0, QColor(0, 0, 0, 110));
    bend.setColorAt(1, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(bend);
    p.drawRect(QRectF(-n, s.nut, 2 * n, 7));
    return posts;
}

// The posts of a head, in string order, with their tuners.
std::vector<QPointF> paintHead(QPainter& p, const PluckedShape& s, int count) {
    std::vector<QPointF> posts(static_cast<size_t>(count));
    const double len = s.nut - s.headTop;
    if (s.head == PluckedShape::Head::InLine) {
        const QPainterPath head = inLineHeadOutline(s);
        paintHeadFace(p, s, head);
        const bool big = s.splitPickup;
        const double gap = (len - (big ? 30 : 22)) / (count - 0.3);
        for (int i = 0; i < count; ++i) {
            const double y = s.nut - (big ? 18 : 13) - i * gap;
            const double x = -s.headHalfWidth + (big ? 7.5 : 6) + i * 0.5;
            posts[size_t(i)] = {x, y};
            QPainterPath probe;
            probe.addRect(QRectF(-40, y - 0.5, 40, 1));
            const double edge = -head.intersected(probe).boundingRect().left();
            paintTunerButton(p, posts[size_t(i)], -1, edge, big);
        }
        for (const QPointF& post : posts)
            paintPost(p, post, big ? 2.8 : 1.9);
        return posts;
    }
    if (s.head == PluckedShape::Head::BentBack) {
        return paintPegbox(p, s, count);
    }
    const QPainterPath head = sidedHeadOutline(s);
    paintHeadFace(p, s, head);
    const int perSide = count / 2;
    const double first = s.nut - (s.paired ? 16 : 18);
    const double gap = (first - s.headTop - (s.paired ? 12 : 14)) / std::max(1, perSide - 1);
    for (int k = 0; k < perSide; ++k) {
        const double y = first - k * gap;
        QPainterPath probe;
        probe.addRect(QRectF(0, y - 0.5, 60, 1));
        const double edge = head.intersected(probe).boundingRect().right();
        const double x = edge - (s.paired ? 5 : 6.5);
        posts[size_t(k)] = {-x, y};
        posts[size_t(count - 1 - k)] = {x, y};
        paintTunerButton(p, {-x, y}, -1, edge, false);
        paintTunerButton(p, {x, y}, 1, edge, false);
    }
    for (const QPointF& post : posts)
        paintPost(p, post, s.paired ? 1.4 : 1.8);
    return posts;
}

void paintFifthTuner(QPainter& p, const PluckedShape& s) {
    const double y = fretY(s, 5) + 2;
    const double edge = neckHalfAt(s, y);
    paintTunerButton(p, {-edge, y}, -1, edge, false);
}

void paintStringsOnHead(QPainter& p, const PluckedShape& s, const std::vector<QPointF>& posts) {
    const std::vector<StringLine> lines = strings(s);
    for (size_t i = 0; i < lines.size() && i < posts.size(); ++i) {
        p.setPen(QPen(lines[i].colour, lines[i].gauge * 0.95, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(lines[i].nutX, s.nut - 1), posts[i]);
    }
}

// The string tree holding an in-line head's two highest strings down, over them.
void paintStringTree(QPainter& p, const PluckedShape& s, const std::vector<QPointF>& posts) {
    const std::vector<StringLine> lines = strings(s);
    const size_t count = std::min(lines.size(), posts.size());
    if (count < 2)
        return;
    const double y = s.nut - 32;
    auto xAt = [&](size_t i) {
        const QPointF from(lines[i].nutX, s.nut - 1);
        return from.x() + (posts[i].x() - from.x()) * (from.y() - y) / (from.y() - posts[i].y());
    };
    const QPointF left(xAt(count - 2) - 1.8, y);
    const QPointF right(xAt(count - 1) + 1.8, y);
    p.setPen(QPen(QColor(0x3A3E42), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(left, right);
    p.setPen(QPen(QColor(0xE0E3E6), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(left, right);
}

} // namespace

void PluckedDrawing::paintInstrument(QPainter& p, const PluckedShape& s) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (s.body == PluckedShape::Body::Drum)
        paintDrum(p, s);
    else
        paintBody(p, s);
    if (s.pickups > 0)
        paintElectrics(p, s);
    paintNeck(p, s);
    paintBridgeUnderStrings(p, s);
    const int count = int(strings(s).size());
    const std::vector<QPointF> posts = paintHead(p, s, count);
    if (s.shortFifth)
        paintFifthTuner(p, s);
    paintStringsOverBody(p, s);
    paintStringsOnHead(p, s, posts);
    if (s.head == PluckedShape::Head::InLine && !s.splitPickup)
        paintStringTree(p, s, posts);
    paintBridgeOverStrings(p, s);
    p.restore();
}

void PluckedDrawing::paintStanding(QPainter& p, const PluckedShape& shape, const QPointF& centre,
                                   double angle, const QPointF& plectrumAt) {
    p.save();
    p.translate(centre);
    p.rotate(angle);
    p.scale(0.82, 0.82);
    p.translate(0, -(shape.headTop + shape.bodyBottom) / 2);
    paintInstrument(p, shape);
    p.restore();
    if (shape.plectrum) {
        p.save();
        p.translate(plectrumAt);
        p.rotate(24);
        paintPlectrum(p, 30);
        p.restore();
    }
}

void PluckedDrawing::paintPlectrum(QPainter& p, double size) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double h = size;
    QPainterPath pick;
    pick.moveTo(0, h * 0.55);
    pick.cubicTo(-h * 0.22, h * 0.36, -h * 0.5, h * 0.02, -h * 0.47, -h * 0.24);
    pick.cubicTo(-h * 0.43, -h * 0.52, h * 0.43, -h * 0.52, h * 0.47, -h * 0.24);
    pick.cubicTo(h * 0.5, h * 0.02, h * 0.22, h * 0.36, 0, h * 0.55);
    pick.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 110));
    p.drawPath(pick.translated(1.8, 2.6));
    QRadialGradient shell(QPointF(-h * 0.15, -h * 0.15), h * 0.7);
    shell.setColorAt(0, QColor(0xF0A548));
    shell.setColorAt(0.5, QColor(0xB8601C));
    shell.setColorAt(1, QColor(0x5A2408));
    p.setBrush(shell);
    p.setPen(QPen(QColor(0x2A0E04), 0.8));
    p.drawPath(pick);
    p.save();
    p.setClipPath(pick);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 12; ++i) {
        const QPointF at(std::fmod(i * 7.3, h) - h * 0.5, std::fmod(i * 11.9, h) - h * 0.45);
        p.setBrush(QColor(50, 14, 2, 80 + i % 3 * 30));
        p.drawEllipse(at, h * 0.09 + (i % 3) * 0.8, h * 0.06 + (i % 2) * 0.8);
    }
    QRadialGradient gloss(QPointF(-h * 0.18, -h * 0.22), h * 0.22);
    gloss.setColorAt(0, QColor(255, 255, 255, 150));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(gloss);
    p.drawEllipse(QPointF(-h * 0.18, -h * 0.22), h * 0.22, h * 0.14);
    p.restore();
    p.restore();
}

} // namespace velmora
