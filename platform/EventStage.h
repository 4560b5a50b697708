#pragma once

#include "platform/EventBus.h"

#include <QObject>

namespace velmora {

// The stage as components without a display see it: the application event bus and the
// switch for pointer input. The display's Stage is one.
class EventStage : public QObject {
    Q_OBJECT

public:
    explicit EventStage(QObject* parent = nullptr);
    ~EventStage() override;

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

    // When false, pointer and keyboard input to the stage's children is dropped.
    bool mouseChildren() const { return _mouseChildren; }
    void setMouseChildren(bool enabled) { _mouseChildren = enabled; }

private:
    EventBus _bus;
    bool _mouseChildren = true;
};

} // namespace velmora
