#pragma once

#include "platform/display/DisplayObject.h"

namespace velmora {

// The orientation switch of the fingerboard: a round button centred on its origin whose
// turning arrow shows the orientation when the button is mirrored. Sends clicked() on a
// press and release over it.
class Switch : public DisplayObject {
    Q_OBJECT

public:
    static constexpr double kRadius = 20;

    Switch();

signals:
    void clicked();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
};

} // namespace velmora
