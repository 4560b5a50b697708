#pragma once

#include "platform/display/DisplayObject.h"

#include <QPointF>

namespace velmora {

class StringLine;

// One string of the fingerboard from p1 to p2: a container at (0, p1.y) turned by the angle
// of p1 -> p2, holding the shadow (first child) and the string itself (second child).
class BoardString : public DisplayObject {
    Q_OBJECT

public:
    BoardString(QPointF p1, QPointF p2, bool paired);

    StringLine* shadow() const { return _shadow; }
    StringLine* line() const { return _line; }

private:
    StringLine* _shadow;
    StringLine* _line;
};

} // namespace velmora
