#pragma once

#include "platform/display/DisplayObject.h"

namespace velmora {

// Scroll arrow artwork pointing right: a rounded plate with a white triangle, 60 x 80, origin
// at the top left. Mirrored horizontally it points left.
class Arrow : public DisplayObject {
    Q_OBJECT

public:
    Arrow();
};

} // namespace velmora
