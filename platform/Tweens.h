#pragma once

#include "platform/Clock.h"
#include "platform/PlatformTunables.h"

#include <QByteArray>
#include <QEasingCurve>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace velmora {

using TweenId = std::uint64_t;

// One animated property: a Qt property of the target (x, y, opacity, rotation, scale, and
// DisplayObject's scaleX, scaleY, alpha) going to `to`, from `from` or else from its value when
// the tween starts (after its delay). {"x", 100} or {"x", 0, 100} (from 0).
struct TweenProperty {
    TweenProperty(QByteArray name, double to) : name(std::move(name)), to(to) {}
    TweenProperty(QByteArray name, double from, double to)
        : name(std::move(name)), to(to), from(from) {}

    QByteArray name;
    double to = 0;
    std::optional<double> from;
};

struct TweenOptions {
    std::chrono::milliseconds delay{0};
    QEasingCurve easing{platform_config::kDefaultEasing};
    std::function<void()> onUpdate;   // after every frame's values are applied
    std::function<void()> onComplete; // once, after the last frame; not after a kill
};

// The animation facility: tweens of object properties (or of a value through a setter) over a
// time, driven by the Clock. Frames come every kTweenFrame and exactly at each tween's start
// and end. A tween that starts takes over its properties from older tweens of the same target
// (they stop animating those properties). A destroyed target ends its tweens silently.
class Tweens {
public:
    explicit Tweens(Clock& clock);
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    TweenId to(QObject* target, std::chrono::milliseconds duration,
               std::vector<TweenProperty> properties, TweenOptions options = {});
    // Tweens a plain number from..to, handing each frame's value to setter.
    TweenId value(QObject* target, std::chrono::milliseconds duration, double from, double to,
                  std::function<void(double)> setter, TweenOptions options = {});
    // Calls fn after delay; killed by killTweensOf(target) like any tween.
    TweenId delayedCall(QObject* target, std::chrono::milliseconds delay, std::function<void()> fn);

    void kill(TweenId id);
    // Stops every tween and delayed call of target where it stands; no onComplete runs.
    void killTweensOf(const QObject* target);
    bool isTweening(const QObject* target) const;
    bool isActive(TweenId id) const;

private:
    struct Channel {
        QByteArray name; // empty for a setter channel
        std::optional<double> from;
        double to = 0;
        double start = 0;
    };
    struct Tween {
        QPointer<QObject> target;
        const QObject* targetKey = nullptr;
        std::int64_t startTime = 0; // after the delay
        std::int64_t duration = 0;
        bool started = false;
        std::vector<Channel> channels;
        std::function<void(double)> setter;
        TweenOptions options;
        bool callOnly = false;
    };
    TweenId add(Tween tween);
    void schedule();
    void onFrame();
    void startTween(TweenId id, Tween& tween);
    void apply(Tween& tween, double progress);

    Clock& _clock;
    std::map<TweenId, Tween> _tweens;
    TweenId _nextId = 1;
    TimerId _frameTimer = 0;
    std::int64_t _frameDue = -1;
    bool _inFrame = false;
};

} // namespace velmora
