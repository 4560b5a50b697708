#pragma once

#include "platform/display/DisplayObject.h"

namespace velmora {

// One fret wire (or, on bowed boards, position line) of a board: a vertical bar whose origin
// is its top end; length() is its height in pixels.
class Wire : public DisplayObject {
    Q_OBJECT

public:
    Wire(double length, double width, QColor light, QColor dark, double alpha);

    double length() const { return _length; }

private:
    double _length;
};

} // namespace velmora
