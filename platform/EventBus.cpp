#include "platform/EventBus.h"

#include <algorithm>

namespace velmora {

ListenerId EventBus::addEventListener(const void* owner, const QString& type, Listener listener) {
    const ListenerId id = _nextId++;
    _entries.push_back({id, owner, type, std::make_shared<Record>(Record{std::move(listener)})});
    return id;
}

void EventBus::removeEventListener(ListenerId id) {
    std::erase_if(_entries, [id](const Entry& e) {
        if (e.id != id)
            return false;
        e.record->active = false;
        return true;
    });
}

void EventBus::removeEventListeners(const void* owner, const QString& type) {
    std::erase_if(_entries, [&](const Entry& e) {
        if (e.owner != owner || (!type.isNull() && e.type != type))
            return false;
        e.record->active = false;
        return true;
    });
}

bool EventBus::hasEventListener(const QString& type) const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const Entry& e) { return e.type == type; });
}

std::size_t EventBus::listenerCount(const void* owner) const {
    if (!owner)
        return _entries.size();
    return std::count_if(_entries.begin(), _entries.end(),
                         [owner](const Entry& e) { return e.owner == owner; });
}

void EventBus::dispatchEvent(const Event& event) {
    // Snapshot the listeners registered now; skip those removed while the event runs.
    std::vector<std::shared_ptr<Record>> targets;
    for (const Entry& e : _entries) {
        if (e.type == event.type())
            targets.push_back(e.record);
    }
    for (const std::shared_ptr<Record>& record : targets) {
        if (record->active)
            record->listener(event);
    }
}

} // namespace velmora
