#include "view/LessonSelectorThrow.h"

#include "platform/Platform.h"
#include "view/ControlBarTunables.h"

#include <QEasingCurve>

#include <algorithm>
#include <cmath>

namespace velmora {

using namespace controls_config;
using std::chrono::milliseconds;

namespace {
milliseconds clampTime(double seconds, milliseconds low, milliseconds high) {
    const auto ms = milliseconds(std::llround(seconds * 1000));
    return std::clamp(ms, low, high);
}
double seconds(milliseconds ms) {
    return ms.count() / 1000.0;
}
} // namespace

std::vector<LessonSelectorThrow::Leg> LessonSelectorThrow::plan(double start, double velocity,
                                                                double low, double high,
                                                                double resistance) {
    high = std::max(low, high);
    const double speed = std::abs(velocity);
    // The strong ease-out starts at kThrowEasePower times its mean speed: over T it covers
    // velocity * T / kThrowEasePower.
    const milliseconds natural = clampTime(speed / resistance, kThrowMin, kThrowMax);
    const double end = start + velocity * seconds(natural) / kThrowEasePower;
    if (end >= low && end <= high)
        return {{start, end, natural, true}};

    const double limit = end > high ? high : low;
    const double side = end > high ? 1 : -1;
    if ((start - limit) * side >= 0) {
        // Already past the limit (pulled beyond an end): back onto it.
        return {{start, limit, std::min(natural, kThrowBackMax), true}};
    }
    // Passes the limit: it goes on past it by what the motion would cover there in the
    // overshoot time, then settles back.
    const double excess = std::abs(end - limit);
    const double beyond = std::min(excess, speed * seconds(kThrowOvershoot) / kThrowEasePower);
    const double peak = limit + side * beyond;
    const milliseconds out =
        clampTime(kThrowEasePower * std::abs(peak - start) / std::max(speed, 1e-9), kThrowMin,
                  kThrowMax - kThrowOvershoot);
    return {{start, peak, out, true}, {peak, limit, kThrowOvershoot, false}};
}

void LessonSelectorThrow::start(QObject* target, double start, double velocity, double low,
                                double high, double resistance,
                                std::function<void(double)> setter) {
    stop();
    _target = target;
    _setter = std::move(setter);
    _legs = plan(start, velocity, low, high, resistance);
    runLeg(0);
}

void LessonSelectorThrow::runLeg(std::size_t index) {
    if (!_target || index >= _legs.size()) {
        _tween = 0;
        return;
    }
    const Leg& leg = _legs[index];
    TweenOptions options;
    options.easing = QEasingCurve(leg.easeOut ? QEasingCurve::OutQuint : QEasingCurve::InOutQuad);
    options.onComplete = [this, index] { runLeg(index + 1); };
    _tween = Platform::tweens().value(_target, leg.duration, leg.from, leg.to, _setter, options);
}

void LessonSelectorThrow::stop() {
    if (_tween)
        Platform::tweens().kill(_tween);
    _tween = 0;
    _legs.clear();
}

bool LessonSelectorThrow::running() const {
    return _tween && Platform::tweens().isActive(_tween);
}

} // namespace velmora
