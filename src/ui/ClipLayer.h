#pragma once

#include "platform/display/DisplayObject.h"

namespace velmora {

// A container that clips its children to a rectangle (in its own coordinates): the runtime's
// clipping mask. It draws nothing; outside the rectangle its children are neither painted nor
// hit by the pointer.
class ClipLayer : public DisplayObject {
    Q_OBJECT

public:
    explicit ClipLayer(QGraphicsItem* parent = nullptr);

    const QRectF& clipRect() const { return _clip; }
    void setClipRect(const QRectF& rect);

    QRectF boundingRect() const override { return _clip; }
    QPainterPath shape() const override;
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

private:
    QRectF _clip;
};

} // namespace velmora
