#pragma once

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <vector>

namespace velmora {

// An inertia throw of one value: it starts at a velocity, slows down under a resistance with a
// strong ease-out and ends within [low, high]. A throw that would pass a limit goes past it
// for at most a short while and settles back on it; one that starts past a limit returns to
// it. Runs on the platform's tweens, so on the virtual clock in tests.
class LessonSelectorThrow {
public:
    // One leg of the motion: from, to, and how long it takes.
    struct Leg {
        double from = 0;
        double to = 0;
        std::chrono::milliseconds duration{0};
        bool easeOut = true; // the strong ease-out; false: the settling back
    };

    // The legs of a throw from start at velocity (units per second) within [low, high].
    static std::vector<Leg> plan(double start, double velocity, double low, double high,
                                 double resistance);

    // Runs the throw, handing every frame's value to setter; a throw of the same target that
    // runs is stopped first. The target keys the tweens (stop() and killTweensOf end it).
    void start(QObject* target, double start, double velocity, double low, double high,
               double resistance, std::function<void(double)> setter);
    void stop();
    bool running() const;

private:
    void runLeg(std::size_t index);

    QPointer<QObject> _target;
    std::vector<Leg> _legs;
    std::function<void(double)> _setter;
    std::uint64_t _tween = 0;
};

} // namespace velmora
