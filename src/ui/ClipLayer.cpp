#include "ui/ClipLayer.h"

namespace velmora {

ClipLayer::ClipLayer(QGraphicsItem* parent) : DisplayObject(parent) {
    setFlag(QGraphicsItem::ItemClipsChildrenToShape, true);
    setAcceptedMouseButtons(Qt::NoButton);
}

void ClipLayer::setClipRect(const QRectF& rect) {
    prepareGeometryChange();
    _clip = rect;
    update();
}

QPainterPath ClipLayer::shape() const {
    QPainterPath path;
    path.addRect(_clip);
    return path;
}

} // namespace velmora
