#pragma once

#include "platform/Clock.h"

#include <QPointer>

#include <map>
#include <utility>

namespace velmora {

// Clock for tests: time moves only when the test advances it. Timers (and so tweens, file
// completions and fake HTTP answers) fire in time order, ties in the order they were scheduled
// (a repeating timer is rescheduled each time it fires).
class VirtualClock : public Clock {
public:
    std::int64_t now() const override { return _now; }
    TimerId start(std::chrono::milliseconds interval, bool repeat, Callback callback,
                  QObject* context = nullptr) override;
    void cancel(TimerId id) override;
    bool isActive(TimerId id) const override;

    // Moves time forward by ms, firing every timer that falls due on the way (including ones
    // started by callbacks meanwhile), each with now() at its due time.
    void advance(std::chrono::milliseconds ms);
    // Fires everything due at the current time (delayed calls and their follow-ups).
    void runPending() { advance(std::chrono::milliseconds(0)); }
    // Number of timers still waiting.
    std::size_t pendingCount() const { return _timers.size(); }

private:
    struct Entry {
        std::int64_t due = 0;
        std::int64_t interval = 0;
        bool repeat = false;
        Callback callback;
        QPointer<QObject> context;
        bool hasContext = false;
    };
    // Key: due time, then start order.
    using Key = std::pair<std::int64_t, std::uint64_t>;

    std::int64_t _now = 0;
    std::uint64_t _seq = 0;
    TimerId _nextId = 1;
    std::map<TimerId, Key> _keys;
    std::map<Key, std::pair<TimerId, Entry>> _timers;
};

} // namespace velmora
