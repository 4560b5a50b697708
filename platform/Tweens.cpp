#include "platform/Tweens.h"

#include <QVariant>

#include <algorithm>

namespace velmora {

namespace {
double readProperty(QObject* target, const QByteArray& name) {
    return target ? target->property(name.constData()).toDouble() : 0.0;
}
} // namespace

Tweens::Tweens(Clock& clock) : _clock(clock) {}

Tweens::~Tweens() {
    _clock.cancel(_frameTimer);
}

TweenId Tweens::to(QObject* target, std::chrono::milliseconds duration,
                   std::vector<TweenProperty> properties, TweenOptions options) {
    Tween tween;
    tween.target = target;
    tween.targetKey = target;
    tween.duration = std::max<std::int64_t>(0, duration.count());
    for (TweenProperty& p : properties)
        tween.channels.push_back({std::move(p.name), p.from, p.to, 0});
    tween.options = std::move(options);
    return add(std::move(tween));
}

TweenId Tweens::value(QObject* target, std::chrono::milliseconds duration, double from, double to,
                      std::function<void(double)> setter, TweenOptions options) {
    Tween tween;
    tween.target = target;
    tween.targetKey = target;
    tween.duration = std::max<std::int64_t>(0, duration.count());
    tween.channels.push_back({QByteArray(), from, to, from});
    tween.setter = std::move(setter);
    tween.options = std::move(options);
    return add(std::move(tween));
}

TweenId Tweens::delayedCall(QObject* target, std::chrono::milliseconds delay,
                            std::function<void()> fn) {
    Tween tween;
    tween.target = target;
    tween.targetKey = target;
    tween.callOnly = true;
    tween.options.delay = delay;
    tween.options.onComplete = std::move(fn);
    return add(std::move(tween));
}

TweenId Tweens::add(Tween tween) {
    const TweenId id = _nextId++;
    tween.startTime = _clock.now() + std::max<std::int64_t>(0, tween.options.delay.count());
    _tweens.emplace(id, std::move(tween));
    schedule();
    return id;
}

void Tweens::kill(TweenId id) {
    _tweens.erase(id);
    schedule();
}

void Tweens::killTweensOf(const QObject* target) {
    std::erase_if(_tweens, [target](const auto& item) { return item.second.targetKey == target; });
    schedule();
}

bool Tweens::isTweening(const QObject* target) const {
    return std::any_of(_tweens.begin(), _tweens.end(),
                       [target](const auto& item) { return item.second.targetKey == target; });
}

bool Tweens::isActive(TweenId id) const {
    return _tweens.count(id) > 0;
}

// Next frame: one frame step from now, or earlier when a tween starts or ends before that.
void Tweens::schedule() {
    if (_inFrame)
        return; // onFrame schedules when it is done
    if (_tweens.empty()) {
        _clock.cancel(_frameTimer);
        _frameTimer = 0;
        _frameDue = -1;
        return;
    }
    const std::int64_t now = _clock.now();
    std::int64_t due = now + platform_config::kTweenFrame.count();
    for (const auto& [id, tween] : _tweens) {
        if (!tween.started || tween.callOnly)
            due = std::min(due, tween.startTime);
        else
            due = std::min(due, tween.startTime + tween.duration);
    }
    due = std::max(due, now);
    if (_frameTimer && _clock.isActive(_frameTimer) && _frameDue == due)
        return;
    _clock.cancel(_frameTimer);
    _frameDue = due;
    _frameTimer = _clock.singleShot(std::chrono::milliseconds(due - now), [this] { onFrame(); });
}

void Tweens::startTween(TweenId id, Tween& tween) {
    tween.started = true;
    for (Channel& channel : tween.channels) {
        channel.start = channel.from ? *channel.from
                                     : (tween.setter ? channel.start
                                                     : readProperty(tween.target, channel.name));
        if (channel.name.isEmpty())
            continue;
        // The newer tween takes this property over from older started ones.
        for (auto& [otherId, other] : _tweens) {
            if (otherId == id || !other.started || other.targetKey != tween.targetKey)
                continue;
            std::erase_if(other.channels, [&](const Channel& c) { return c.name == channel.name; });
        }
    }
}

void Tweens::apply(Tween& tween, double progress) {
    const double eased = tween.options.easing.valueForProgress(progress);
    for (const Channel& channel : tween.channels) {
        const double v = channel.start + (channel.to - channel.start) * eased;
        if (tween.setter)
            tween.setter(v);
        else if (tween.target)
            tween.target->setProperty(channel.name.constData(), v);
    }
}

void Tweens::onFrame() {
    _frameTimer = 0;
    _inFrame = true;
    const std::int64_t now = _clock.now();
    std::vector<TweenId> ids;
    for (const auto& [id, tween] : _tweens)
        ids.push_back(id);
    for (TweenId id : ids) {
        auto it = _tweens.find(id);
        if (it == _tweens.end())
            continue; // killed by an earlier callback of this frame
        Tween& tween = it->second;
        if (!tween.target && tween.targetKey) {
            _tweens.erase(it);
            continue;
        }
        if (now < tween.startTime)
            continue;
        if (tween.callOnly) {
            auto done = std::move(tween.options.onComplete);
            _tweens.erase(it);
            if (done)
                done();
            continue;
        }
        if (!tween.started)
            startTween(id, tween);
        if (tween.channels.empty() && !tween.setter) {
            _tweens.erase(it); // every property was taken over by newer tweens
            continue;
        }
        const bool finished = now >= tween.startTime + tween.duration;
        const double progress =
            finished ? 1.0 : double(now - tween.startTime) / double(tween.duration);
        apply(tween, progress);
        auto onUpdate = tween.options.onUpdate;
        if (finished) {
            auto onComplete = std::move(tween.options.onComplete);
            _tweens.erase(it);
            if (onUpdate)
                onUpdate();
            if (onComplete)
                onComplete();
        } else if (onUpdate) {
            onUpdate();
        }
    }
    _inFrame = false;
    schedule();
}

} // namespace velmora
