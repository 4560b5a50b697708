#pragma once

#include "platform/display/DisplayObject.h"

namespace velmora {

// A two-tone rounded rectangle: the body colour over the whole box and the top colour over
// its upper half, both with 10 x 10 corner ellipses. Redrawn in full on every change.
class RoundedBox : public DisplayObject {
    Q_OBJECT

public:
    RoundedBox(unsigned bodyColour, unsigned topColour, double width, double height);

    // The stored width (not the drawn bounds).
    double width() const { return _width; }
    void setWidth(double width);
    double height() const { return _height; }
    unsigned bodyColour() const { return _body; }
    unsigned topColour() const { return _top; }
    void updateCols(unsigned bodyColour, unsigned topColour);

private:
    void redraw();

    unsigned _body;
    unsigned _top;
    double _width;
    double _height;
};

} // namespace velmora
