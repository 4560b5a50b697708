/*
 * Paints a box as two stacked rounded rectangles from stored colours and sizes; each setter stores
 * its values and then repaints.
 */
#include "ui/RoundedBox.h"

#include "ui/UiTunables.h"

#include <cmath>

namespace velmora {

RoundedBox::RoundedBox(unsigned bodyColour, unsigned topColour, double width, double height)
    : _body(bodyColour), _top(topColour), _width(width), _height(height) {
    redraw();
}

void RoundedBox::setWidth(double width) {
    _width = width;
    redraw();
}

void RoundedBox::updateCols(unsigned bodyColour, unsigned topColour) {
    _body = bodyColour;
    _top = topColour;
    redraw();
}

void RoundedBox::redraw() {
    Graphics& g = graphics();
    // Without clearing, every redraw would add shapes on top of the old ones.
    g.clear();
    const double corner = ui_config::kRoundedBoxCorner;
    g.beginFill(QColor::fromRgb(_body));
    g.drawRoundRect(0, 0, _width, _height, corner, corner);
    g.endFill();
    g.beginFill(QColor::fromRgb(_top));
    // Drawn second so that it covers the body; a height of 25 gives 12 here.
    g.drawRoundRect(0, 0, _width, std::floor(_height / 2), corner, corner);
    g.endFill();
}

} // namespace velmora
