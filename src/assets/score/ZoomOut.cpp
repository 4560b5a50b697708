#include "assets/score/ZoomOut.h"

#include "assets/score/ZoomIn.h"

namespace velmora {

ZoomOut::ZoomOut() {
    ZoomIn::drawMagnifier(graphics(), false);
}

} // namespace velmora
