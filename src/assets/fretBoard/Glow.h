#pragma once

#include <QColor>

namespace velmora {

// A soft halo around artwork: its colour, horizontal and vertical blur in pixels, strength
// (how dense the halo is near the edge) and opacity.
struct Glow {
    QColor color = Qt::white;
    double blurX = 0;
    double blurY = 0;
    double strength = 1;
    double alpha = 1;

    bool operator==(const Glow&) const = default;
};

} // namespace velmora
