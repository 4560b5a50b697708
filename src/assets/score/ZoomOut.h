#pragma once

#include "platform/display/DisplayObject.h"

namespace velmora {

// Zoom-out button artwork: a magnifier with a minus, 60 x 60, origin at the top left.
class ZoomOut : public DisplayObject {
    Q_OBJECT

public:
    ZoomOut();
};

} // namespace velmora
