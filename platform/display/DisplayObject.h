#pragma once

#include "platform/EventBus.h"
#include "platform/display/Graphics.h"

#include <QGraphicsObject>
#include <QString>

#include <memory>

namespace velmora {

class Stage;

// A node of the display tree (a QGraphicsObject). It draws nothing by itself; subclasses
// paint, or add children. It learns when its subtree joins and leaves the stage, and children
// carry names for lookup. Children stack in the order they were added (last on top). Join
// children with addChild (a parent given to the constructor gets no stage hooks).
class DisplayObject : public QGraphicsObject {
    Q_OBJECT
    Q_PROPERTY(double scaleX READ scaleX WRITE setScaleX)
    Q_PROPERTY(double scaleY READ scaleY WRITE setScaleY)
    Q_PROPERTY(double alpha READ opacity WRITE setOpacity)

public:
    explicit DisplayObject(QGraphicsItem* parent = nullptr);
    ~DisplayObject() override;

    const QString& name() const { return _name; }
    void setName(const QString& name) { _name = name; }

    // Adds child on top of the other children (any QGraphicsItem; DisplayObjects get the stage
    // hooks). A child that has a parent is moved here. Returns child.
    QGraphicsItem* addChild(QGraphicsItem* child);
    template <class T> T* addChild(T* child) {
        addChild(static_cast<QGraphicsItem*>(child));
        return child;
    }
    // Inserts child at index among the children (0 is the bottom).
    QGraphicsItem* addChildAt(QGraphicsItem* child, int index);
    // Detaches child (it leaves the scene too); the caller owns it afterwards.
    QGraphicsItem* removeChild(QGraphicsItem* child);
    bool contains(const QGraphicsItem* item) const;
    int numChildren() const;
    QGraphicsItem* childAt(int index) const;
    // First direct child DisplayObject with that name, or nullptr.
    DisplayObject* childByName(const QString& name) const;
    template <class T> T* childByName(const QString& name) const {
        return dynamic_cast<T*>(childByName(name));
    }
    // Direct children in stacking order (bottom first).
    QList<QGraphicsItem*> children() const;

    // The stage this object is on, or nullptr.
    Stage* stage() const { return _stage; }

    // Horizontal and vertical scale (the item's transform); scale() of Qt stays 1.
    double scaleX() const { return _scaleX; }
    double scaleY() const { return _scaleY; }
    void setScaleX(double scale);
    void setScaleY(double scale);
    // Vector drawing painted below the children; changing it repaints the object.
    Graphics& graphics();
    const Graphics& graphics() const { return _graphics; }

    // This object's own event dispatcher (for events sent on a widget rather than the stage).
    EventBus& events();

    // Size of everything drawn (own bounding box and children), in parent units.
    double width() const;
    double height() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    // Called when this object joins the stage (after its parent), and when it leaves (while
    // stage() is still set, before its children are told).
    virtual void onAddedToStage() {}
    virtual void onRemovedFromStage() {}

private:
    friend class Stage;
    static void enterStage(QGraphicsItem* item, Stage* stage);
    static void leaveStage(QGraphicsItem* item);
    void applyScale();

    QString _name;
    Stage* _stage = nullptr;
    double _scaleX = 1;
    double _scaleY = 1;
    Graphics _graphics;
    std::unique_ptr<EventBus> _events;
};

} // namespace velmora
