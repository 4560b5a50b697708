#include "platform/Throw.h"

#include "platform/PlatformTunables.h"

#include <algorithm>
#include <cmath>

namespace velmora {

using platform_config::kThrowEasePower;

namespace {
double secondsOf(std::chrono::milliseconds ms) {
    return double(ms.count()) / 1000.0;
}
} // namespace

ThrowPath::ThrowPath(double start, const ThrowOptions& o) : _start(start), _end(start) {
    const double low = std::min(o.low, o.high);
    const double high = std::max(o.low, o.high);
    const double velocity = std::isfinite(o.velocity) ? o.velocity : 0;
    const double minTime = std::max(0.0, secondsOf(o.minDuration));
    const double maxTime = std::max(minTime, secondsOf(o.maxDuration));
    const double overshoot = std::clamp(secondsOf(o.overshoot), 0.0, maxTime);
    if (!std::isfinite(start)) {
        _start = _end = std::clamp(0.0, low, high);
        _total = minTime;
        return;
    }

    // The ease-out 1 - (1 - t/T)^p leaves at p times its mean speed: velocity * T / p far.
    const double speed = std::abs(velocity);
    const double natural = o.resistance > 0 ? speed / o.resistance : maxTime;
    _easeTime = std::clamp(natural, minTime, maxTime);
    _distance = velocity * _easeTime / kThrowEasePower;
    const double landing = start + _distance;
    // When the curve reaches a limit, after `part` of its distance.
    auto reachedAt = [this](double part) {
        return _easeTime * (1 - std::pow(1 - part, 1 / kThrowEasePower));
    };

    double pastAlready = 0; // time spent past a limit before the curve came inside
    if (start > high || start < low) {
        const double near = start > high ? high : low;
        // Thrown back inwards hard enough to be inside within the overshoot time: the throw
        // runs on from there; otherwise it settles back onto the limit.
        const bool crosses = low < high && (landing - near) * (near - start) > 0 &&
                             reachedAt((near - start) / _distance) <= overshoot;
        if (!crosses) {
            _end = near;
            _distance = _easeTime = 0;
            _settleFrom = start - _end;
            _settleVelocity = velocity;
            _settleTime = overshoot;
            _total = std::max(minTime, _settleTime);
            return;
        }
        pastAlready = reachedAt((near - start) / _distance);
    }

    if (landing >= low && landing <= high) {
        _end = landing;
        _easeUntil = _easeTime;
        _total = _easeTime;
        return;
    }
    // Up to the limit on the same curve, then past it and back.
    _end = landing > high ? high : low;
    const double part = (_end - start) / _distance; // 0 < part < 1
    const double left = std::pow(1 - part, 1 / kThrowEasePower);
    _easeUntil = reachedAt(part);
    _settleVelocity = velocity * std::pow(left, kThrowEasePower - 1);
    _settleTime = std::min(overshoot - pastAlready, maxTime - _easeUntil);
    _total = std::max(minTime, _easeUntil + _settleTime);
}

double ThrowPath::at(double t) const {
    if (!(t > 0))
        return _start;
    if (t < _easeUntil) {
        const double rest = 1 - t / _easeTime;
        return _start + _distance * (1 - std::pow(rest, kThrowEasePower));
    }
    t -= _easeUntil;
    if (t < _settleTime) {
        // Cubic Hermite from (offset, velocity) to the limit at rest.
        const double s = t / _settleTime;
        const double h00 = (1 + 2 * s) * (1 - s) * (1 - s);
        const double h10 = s * (1 - s) * (1 - s);
        return _end + h00 * _settleFrom + h10 * _settleTime * _settleVelocity;
    }
    return _end;
}

std::chrono::milliseconds ThrowPath::duration() const {
    return std::chrono::milliseconds(std::llround(std::ceil(_total * 1000 - 1e-9)));
}

TweenId throwValue(Tweens& tweens, QObject* target, double start, const ThrowOptions& options,
                   std::function<void(double)> setter, std::function<void()> onComplete) {
    const ThrowPath path(start, options);
    const std::chrono::milliseconds duration = path.duration();
    TweenOptions tween;
    tween.easing = QEasingCurve(QEasingCurve::Linear);
    tween.onComplete = std::move(onComplete);
    const double seconds = double(duration.count()) / 1000.0;
    return tweens.value(
        target, duration, 0, seconds,
        [path, setter = std::move(setter), seconds](double t) {
            // The last frame lands exactly on the end.
            setter(t >= seconds ? path.end() : path.at(t));
        },
        tween);
}

} // namespace velmora
