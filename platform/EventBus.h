#pragma once

#include "platform/Event.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace velmora {

using ListenerId = std::uint64_t;

// Synchronous event dispatcher. dispatch() runs every listener of the event's type in
// registration order before it returns; an event dispatched from a listener is delivered at
// once (nested); an event nobody listens to is lost. Listeners added during a dispatch hear
// only later events; listeners removed during a dispatch are not called any more.
class EventBus {
public:
    using Listener = std::function<void(const Event&)>;

    // owner groups listeners for removeEventListeners(owner); it is never dereferenced.
    ListenerId addEventListener(const void* owner, const QString& type, Listener listener);
    // Listener taking a derived event class; events of other classes are not passed to it.
    template <class E, class F>
    ListenerId listen(const void* owner, const QString& type, F&& callback) {
        return addEventListener(owner, type, [cb = std::forward<F>(callback)](const Event& event) {
            if (auto* e = dynamic_cast<const E*>(&event))
                cb(*e);
        });
    }
    void removeEventListener(ListenerId id);
    // Removes every listener of owner (of one type, when type is given).
    void removeEventListeners(const void* owner, const QString& type = QString());
    bool hasEventListener(const QString& type) const;
    std::size_t listenerCount(const void* owner = nullptr) const;

    void dispatchEvent(const Event& event);

private:
    struct Record {
        Listener listener;
        bool active = true; // cleared on removal, so a running dispatch skips it
    };
    struct Entry {
        ListenerId id;
        const void* owner;
        QString type;
        std::shared_ptr<Record> record;
    };
    std::vector<Entry> _entries; // in registration order
    ListenerId _nextId = 1;
};

} // namespace velmora
