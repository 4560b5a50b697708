#pragma once

#include "platform/EventBus.h"

#include <QGraphicsScene>
#include <QObject>
#include <QPointF>

#include <memory>

namespace velmora {

class DisplayObject;

// The root of the display tree: a QGraphicsScene whose origin is the window's top-left corner,
// shown 1:1, whose size is the window's. It carries the application event bus; it dispatches
// RESIZE on it after every size change, and the pointer events below for presses anywhere.
class Stage : public QObject {
    Q_OBJECT

public:
    // Event types the stage sends on its own bus (as plain Events).
    static inline const QString RESIZE = QStringLiteral("resize");
    static inline const QString MOUSE_UP = QStringLiteral("stage.mouseUp");
    static inline const QString MOUSE_MOVE = QStringLiteral("stage.mouseMove");

    explicit Stage(QObject* parent = nullptr);
    ~Stage() override;

    QGraphicsScene* scene() const { return _scene.get(); }
    // The top container; children of the stage are its children.
    DisplayObject* root() const { return _root; }
    QGraphicsItem* addChild(QGraphicsItem* child);
    template <class T> T* addChild(T* child) {
        addChild(static_cast<QGraphicsItem*>(child));
        return child;
    }
    QGraphicsItem* removeChild(QGraphicsItem* child);

    int stageWidth() const { return _width; }
    int stageHeight() const { return _height; }
    // Sets the size (the view calls it on every window resize) and dispatches RESIZE.
    void setSize(int width, int height);

    // When false, pointer and keyboard input to the stage's children is dropped.
    bool mouseChildren() const { return _mouseChildren; }
    void setMouseChildren(bool enabled) { _mouseChildren = enabled; }

    // Last pointer position in stage coordinates.
    QPointF mousePosition() const { return _mouse; }

    // The application event bus.
    EventBus& bus() { return _bus; }
    ListenerId addEventListener(const void* owner, const QString& type, EventBus::Listener fn) {
        return _bus.addEventListener(owner, type, std::move(fn));
    }
    template <class E, class F> ListenerId listen(const void* owner, const QString& type, F&& fn) {
        return _bus.listen<E>(owner, type, std::forward<F>(fn));
    }
    void removeEventListeners(const void* owner, const QString& type = QString()) {
        _bus.removeEventListeners(owner, type);
    }
    void dispatchEvent(const Event& event) { _bus.dispatchEvent(event); }

private:
    class Scene;
    friend class Scene;

    std::unique_ptr<QGraphicsScene> _scene;
    DisplayObject* _root = nullptr;
    EventBus _bus;
    int _width = 0;
    int _height = 0;
    bool _mouseChildren = true;
    QPointF _mouse;
};

} // namespace velmora
