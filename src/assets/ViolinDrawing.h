#pragma once

class QPainter;

namespace velmora {

// Vector drawing of a violin standing upright, in its own units: the body spans y 0 to 202
// and x -67 to 67; the neck and scroll rise to about y -170. The bow is drawn separately.
class ViolinDrawing {
public:
    ViolinDrawing() = delete;

    static void paintViolin(QPainter& painter);
    // A bow from (0, 0) along the positive x axis, length units long.
    static void paintBow(QPainter& painter, double length);
};

} // namespace velmora
