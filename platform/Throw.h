#pragma once

#include "platform/Tweens.h"

#include <QObject>

#include <chrono>
#include <functional>

namespace velmora {

// The figures of an inertia throw: its start velocity (units per second), the resistance that
// slows it (units per second per second), the range it ends in, its shortest and longest
// duration and how long it may stay past a limit before it has settled back on it.
struct ThrowOptions {
    double velocity = 0;
    double resistance = 1;
    double low = 0;
    double high = 0;
    std::chrono::milliseconds minDuration{0};
    std::chrono::milliseconds maxDuration{0};
    std::chrono::milliseconds overshoot{0};
};

// The motion of one throw as a function of time. It leaves its start at the throw's velocity
// on a strong ease-out that slows down under the resistance. When that would carry it past a
// limit, it runs on the same curve up to the limit, swings past it and settles back on it
// within the overshoot time. A throw from beyond a limit that the curve brings inside within
// the overshoot time runs on from there; any other settles back on that limit in the overshoot
// time, carrying its velocity into the swing. Never more than the overshoot time past limits.
class ThrowPath {
public:
    ThrowPath(double start, const ThrowOptions& options);

    // The value at t seconds from the start; the end value from the duration on.
    double at(double seconds) const;
    double start() const { return _start; }
    double end() const { return _end; }
    double seconds() const { return _total; }
    std::chrono::milliseconds duration() const;

private:
    double _start = 0;
    double _end = 0;
    // The ease-out: distance, full time, and the time it is left at (the limit hit, or its end).
    double _distance = 0;
    double _easeTime = 0;
    double _easeUntil = 0;
    // The settling onto the limit: offset and velocity when it begins, and its time.
    double _settleFrom = 0;
    double _settleVelocity = 0;
    double _settleTime = 0;
    double _total = 0;
};

// Runs a throw of a value from start on the tweens, handing every frame's value to setter;
// onComplete runs after the last frame, when the value has come to rest. The target keys the
// tween: kill(id) or killTweensOf(target) stops it where it stands.
TweenId throwValue(Tweens& tweens, QObject* target, double start, const ThrowOptions& options,
                   std::function<void(double)> setter, std::function<void()> onComplete = {});

} // namespace velmora
