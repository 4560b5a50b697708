#pragma once

#include "engraving/ScoreSymbol.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <variant>
#include <vector>

namespace velmora::score {

// A straight line. Lines that do not scale keep their width in device pixels.
struct Stroke {
    QPointF from;
    QPointF to;
    double width = 1;
    unsigned colour = 0;
    bool scales = false;
    bool squareCaps = false;
    bool snap = false; // to whole device pixels
};

// A tie: two quadratic curves through the middle point.
struct TieCurve {
    QPointF start;
    QPointF control1;
    QPointF middle;
    QPointF control2;
    QPointF end;
    unsigned colour = 0;
};

struct Dot {
    QPointF centre;
    double radius = 0;
    unsigned fill = 0;
    bool outlined = false; // black 1 px outline
};

// A symbol placed on a staff (or inside another symbol), tagged with its score entry.
struct Glyph {
    ScoreSymbol symbol = ScoreSymbol::Note;
    bool art = true; // false: a bare container (the dots of a rest without a symbol)
    int picture = 0;
    QString text;  // noteField of a TabNote, beats of a Time
    QString text2; // type of a Time
    QString name;  // "clef", "note" + entry index, or empty
    int entry = -1;
    QPointF pos;
    double scale = 1;
    bool mirrorY = false;
    std::vector<Stroke> strokes; // the symbol's own drawing: ledger lines, stem
    std::vector<Dot> dots;
    std::vector<Glyph> children; // flags

    // Everything drawn, in the coordinates of the glyph's parent.
    QRectF bounds() const;
};

// A bar line or other line that is a child of a staff.
struct StaffLine {
    Stroke stroke;
    int entry = -1;
};

using StaffChild = std::variant<Glyph, StaffLine>;

// One staff: its own drawing (beams, ties; beneath everything) and its children in stacking
// order, in the staff's coordinates; y is the staff's place in the score holder.
struct StaffLayout {
    std::vector<Stroke> beams;
    std::vector<TieCurve> ties;
    std::vector<StaffChild> children;
    double y = 0;

    // Running bounding box of everything added so far (staff coordinates).
    QRectF box;
    void add(Glyph glyph);
    void add(StaffLine line);
    void addBeam(const Stroke& beam);
    void addTie(const TieCurve& tie);
    void include(const QRectF& rect);
};

// The engraved routine: the two staves, stacked, and the closing bar.
struct ScoreLayout {
    StaffLayout notation;
    StaffLayout tablature;
    int stringsNo = 0;
    bool hasClef = false;
    double closingBarX = 0; // in the staves' coordinates; the staff lines end there
};

QRectF strokeBounds(const Stroke& stroke);
QRectF tieBounds(const TieCurve& tie);

} // namespace velmora::score
