#include "platform/VirtualClock.h"

#include "platform/PlatformTunables.h"

#include <algorithm>

namespace velmora {

TimerId VirtualClock::start(std::chrono::milliseconds interval, bool repeat, Callback callback,
                            QObject* context) {
    if (repeat)
        interval = std::max(interval, platform_config::kMinRepeatInterval);
    const TimerId id = _nextId++;
    Entry entry;
    entry.interval = std::max<std::int64_t>(0, interval.count());
    entry.due = _now + entry.interval;
    entry.repeat = repeat;
    entry.callback = std::move(callback);
    entry.context = context;
    entry.hasContext = context != nullptr;
    const Key key{entry.due, _seq++};
    _keys[id] = key;
    _timers.emplace(key, std::make_pair(id, std::move(entry)));
    return id;
}

void VirtualClock::cancel(TimerId id) {
    auto it = _keys.find(id);
    if (it == _keys.end())
        return;
    _timers.erase(it->second);
    _keys.erase(it);
}

bool VirtualClock::isActive(TimerId id) const {
    return _keys.count(id) > 0;
}

void VirtualClock::advance(std::chrono::milliseconds ms) {
    const std::int64_t target = _now + std::max<std::int64_t>(0, ms.count());
    while (!_timers.empty() && _timers.begin()->first.first <= target) {
        auto node = _timers.extract(_timers.begin());
        const TimerId id = node.mapped().first;
        Entry& entry = node.mapped().second;
        _now = std::max(_now, entry.due);
        _keys.erase(id);
        if (entry.hasContext && !entry.context)
            continue;
        Callback callback = entry.callback;
        if (entry.repeat) {
            entry.due += entry.interval;
            const Key key{entry.due, _seq++};
            _keys[id] = key;
            node.key() = key;
            _timers.insert(std::move(node));
        }
        callback();
    }
    _now = target;
}

} // namespace velmora
