#pragma once

#include "platform/display/DisplayObject.h"

namespace velmora {

// The first-position mark of a bowed board: a bracket of the given width with its caption,
// centred on its origin so that it stays in place when mirrored.
class FirstPosition : public DisplayObject {
    Q_OBJECT

public:
    explicit FirstPosition(double width);
};

} // namespace velmora
