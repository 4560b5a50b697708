#include "platform/display/DisplayObject.h"

#include "platform/display/Stage.h"

#include <QGraphicsScene>
#include <QPainter>

namespace velmora {

DisplayObject::DisplayObject(QGraphicsItem* parent) : QGraphicsObject(parent) {}

DisplayObject::~DisplayObject() {
    // Deleted while on the stage without being removed: drop its stage listeners at least.
    if (_stage)
        _stage->removeEventListeners(this);
}

QGraphicsItem* DisplayObject::addChild(QGraphicsItem* child) {
    if (!child || child == this)
        return child;
    if (child->parentItem() == this) {
        child->setParentItem(nullptr); // re-add on top, without stage hooks
        child->setParentItem(this);
        return child;
    }
    if (auto* oldParent = dynamic_cast<DisplayObject*>(child->parentItem()))
        oldParent->removeChild(child);
    else if (child->parentItem() || child->scene())
        leaveStage(child);
    child->setParentItem(this);
    if (_stage)
        enterStage(child, _stage);
    return child;
}

QGraphicsItem* DisplayObject::addChildAt(QGraphicsItem* child, int index) {
    const QList<QGraphicsItem*> before = children();
    addChild(child);
    if (index >= 0 && index < before.size() && before[index] != child)
        child->stackBefore(before[index]);
    return child;
}

QGraphicsItem* DisplayObject::removeChild(QGraphicsItem* child) {
    if (!child || child->parentItem() != this)
        return nullptr;
    leaveStage(child);
    child->setParentItem(nullptr);
    if (child->scene())
        child->scene()->removeItem(child);
    return child;
}

bool DisplayObject::contains(const QGraphicsItem* item) const {
    for (const QGraphicsItem* p = item; p; p = p->parentItem()) {
        if (p == this)
            return true;
    }
    return false;
}

int DisplayObject::numChildren() const {
    return int(childItems().size());
}

QGraphicsItem* DisplayObject::childAt(int index) const {
    const QList<QGraphicsItem*> list = children();
    return index >= 0 && index < list.size() ? list[index] : nullptr;
}

DisplayObject* DisplayObject::childByName(const QString& name) const {
    for (QGraphicsItem* item : children()) {
        if (auto* obj = dynamic_cast<DisplayObject*>(item); obj && obj->_name == name)
            return obj;
    }
    return nullptr;
}

QList<QGraphicsItem*> DisplayObject::children() const {
    return childItems();
}

void DisplayObject::setScaleX(double scale) {
    _scaleX = scale;
    applyScale();
}

void DisplayObject::setScaleY(double scale) {
    _scaleY = scale;
    applyScale();
}

void DisplayObject::applyScale() {
    setTransform(QTransform::fromScale(_scaleX, _scaleY));
}

Graphics& DisplayObject::graphics() {
    prepareGeometryChange();
    update();
    return _graphics;
}

EventBus& DisplayObject::events() {
    if (!_events)
        _events = std::make_unique<EventBus>();
    return *_events;
}

double DisplayObject::width() const {
    return mapRectToParent(boundingRect() | childrenBoundingRect()).width();
}

double DisplayObject::height() const {
    return mapRectToParent(boundingRect() | childrenBoundingRect()).height();
}

QRectF DisplayObject::boundingRect() const {
    return _graphics.bounds();
}

void DisplayObject::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    if (!_graphics.isEmpty())
        _graphics.paint(painter);
}

void DisplayObject::enterStage(QGraphicsItem* item, Stage* stage) {
    auto* obj = dynamic_cast<DisplayObject*>(item);
    if (obj) {
        if (obj->_stage == stage)
            return; // already told (a child added by a parent's hook)
        obj->_stage = stage;
        obj->onAddedToStage();
    }
    for (QGraphicsItem* child : item->childItems())
        enterStage(child, stage);
}

void DisplayObject::leaveStage(QGraphicsItem* item) {
    auto* obj = dynamic_cast<DisplayObject*>(item);
    if (obj) {
        if (!obj->_stage)
            return;
        obj->onRemovedFromStage();
    }
    for (QGraphicsItem* child : item->childItems())
        leaveStage(child);
    if (obj)
        obj->_stage = nullptr;
}

} // namespace velmora
