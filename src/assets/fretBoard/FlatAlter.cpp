#include "assets/fretBoard/FlatAlter.h"

#include "assets/fretBoard/ArtColors.h"

namespace velmora {

namespace {

QPainterPath flatPath() {
    QPainterPath bowl;
    // Outer edge of the bowl, from the stem round to its point at the foot.
    bowl.moveTo(1.2, -2.6);
    bowl.cubicTo(4.6, -6.6, 10.8, -6.8, 10.6, -2.4);
    bowl.cubicTo(10.4, 0.8, 6.4, 3.4, 1.2, 5.0);
    bowl.closeSubpath();
    // Inner edge: the hole of the bowl.
    QPainterPath hole;
    hole.moveTo(3.0, -1.2);
    hole.cubicTo(5.4, -3.9, 8.6, -4.2, 8.4, -1.8);
    hole.cubicTo(8.2, 0.4, 5.8, 2.0, 3.0, 3.1);
    hole.closeSubpath();
    QPainterPath stem;
    stem.addRect(QRectF(1.2, -15.0, 1.8, 20.0));
    return stem.united(bowl).subtracted(hole);
}

} // namespace

FlatAlter::FlatAlter() : PathArt(flatPath(), art::kAlterSign) {}

} // namespace velmora
