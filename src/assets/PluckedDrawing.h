#pragma once

class QPainter;
class QPointF;

namespace velmora {

struct PluckedShape;

// Vector drawing of a fretted instrument standing upright, head at the top, in the style of
// the bowed instruments' drawing: varnished or painted body with its sound hole or pickups,
// fingerboard with frets and markers, bridge, head with its tuners, and the strings from the
// tuners over the nut and the bridge. Units as the shape gives them (centred on x 0, from about
// y -190 to y 212).
class PluckedDrawing {
public:
    PluckedDrawing() = delete;

    static void paintInstrument(QPainter& painter, const PluckedShape& shape);
    // A tortoiseshell plectrum centred on (0, 0), size units tall, its point downwards.
    static void paintPlectrum(QPainter& painter, double size);
    // The instrument of a panel: standing with its middle at centre, turned by angle degrees,
    // drawn at 0.82; its plectrum (where one is played) at plectrumAt, turned 24 degrees.
    static void paintStanding(QPainter& painter, const PluckedShape& shape, const QPointF& centre,
                              double angle, const QPointF& plectrumAt);
};

} // namespace velmora
