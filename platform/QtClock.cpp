#include "platform/QtClock.h"

#include "platform/PlatformTunables.h"

namespace velmora {

QtClock::QtClock() {
    _elapsed.start();
}

QtClock::~QtClock() = default;

std::int64_t QtClock::now() const {
    return _elapsed.elapsed();
}

TimerId QtClock::start(std::chrono::milliseconds interval, bool repeat, Callback callback,
                       QObject* context) {
    const TimerId id = _nextId++;
    if (repeat)
        interval = std::max(interval, platform_config::kMinRepeatInterval);
    Entry entry;
    entry.timer = std::make_unique<QTimer>();
    entry.timer->setSingleShot(!repeat);
    entry.timer->setTimerType(Qt::PreciseTimer);
    entry.timer->setInterval(interval);
    entry.callback = std::move(callback);
    entry.context = context;
    entry.hasContext = context != nullptr;
    entry.repeat = repeat;
    QObject::connect(entry.timer.get(), &QTimer::timeout, [this, id] { fire(id); });
    entry.timer->start();
    _timers.emplace(id, std::move(entry));
    return id;
}

void QtClock::fire(TimerId id) {
    auto it = _timers.find(id);
    if (it == _timers.end())
        return;
    if (it->second.hasContext && !it->second.context) {
        _timers.erase(it);
        return;
    }
    Callback callback = it->second.callback; // the callback may cancel its own timer
    if (!it->second.repeat) {
        // Deleting the QTimer inside its own timeout is unsafe; let Qt do it later.
        it->second.timer.release()->deleteLater();
        _timers.erase(it);
    }
    callback();
}

void QtClock::cancel(TimerId id) {
    auto it = _timers.find(id);
    if (it == _timers.end())
        return;
    it->second.timer->stop();
    it->second.timer.release()->deleteLater();
    _timers.erase(it);
}

bool QtClock::isActive(TimerId id) const {
    return _timers.count(id) > 0;
}

} // namespace velmora
