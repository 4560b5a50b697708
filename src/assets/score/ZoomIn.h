#pragma once

#include "platform/display/DisplayObject.h"

namespace velmora {

// Zoom-in button artwork: a magnifier with a plus, 60 x 60, origin at the top left.
class ZoomIn : public DisplayObject {
    Q_OBJECT

public:
    ZoomIn();
    // Draws the magnifier with a plus (or only the bar, for ZoomOut).
    static void drawMagnifier(Graphics& g, bool plus);
};

} // namespace velmora
