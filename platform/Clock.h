#pragma once

#include <QObject>

#include <chrono>
#include <cstdint>
#include <functional>

namespace velmora {

using TimerId = std::uint64_t;

// Source of time and timers for the whole system: one-shot and repeating timers and delayed
// calls, all firing on the UI thread. The app uses QtClock (real time); tests use VirtualClock.
class Clock {
public:
    using Callback = std::function<void()>;

    virtual ~Clock() = default;

    // Milliseconds since the clock started; never goes back.
    virtual std::int64_t now() const = 0;

    // Starts a timer; a repeating one fires every interval (at least 1 ms) until cancelled.
    // When context is given and is destroyed, the timer stops silently. Never returns 0.
    virtual TimerId start(std::chrono::milliseconds interval, bool repeat, Callback callback,
                          QObject* context = nullptr) = 0;
    // Stops a timer; unknown or finished ids are ignored.
    virtual void cancel(TimerId id) = 0;
    virtual bool isActive(TimerId id) const = 0;

    TimerId singleShot(std::chrono::milliseconds delay, Callback callback,
                       QObject* context = nullptr) {
        return start(delay, false, std::move(callback), context);
    }
    TimerId repeating(std::chrono::milliseconds interval, Callback callback,
                      QObject* context = nullptr) {
        return start(interval, true, std::move(callback), context);
    }
    // Runs the callback as a later event on the UI thread (after the current one ends).
    TimerId callLater(Callback callback, QObject* context = nullptr) {
        return start(std::chrono::milliseconds(0), false, std::move(callback), context);
    }
};

} // namespace velmora
