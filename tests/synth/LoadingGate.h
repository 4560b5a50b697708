#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

// A gate the synthesizer's loading thread passes before it opens a General MIDI bank
// (SynthSettings::beforeSoundFontOpen): closed, it holds the loading until the test opens it.
// The hook shares the gate; an Opener declared after the synthesizer opens it before the
// synthesizer (which waits for its loading thread) goes.
class LoadingGate {
public:
    explicit LoadingGate(bool open = false) : _open(open) {}

    static std::function<void()> hook(const std::shared_ptr<LoadingGate>& gate) {
        return [gate] { gate->pass(); };
    }
    struct Opener {
        std::shared_ptr<LoadingGate> gate;
        ~Opener() { gate->open(); }
    };

    // The hook: counts the banks opened and waits while the gate is closed.
    void pass() {
        std::unique_lock lock(_mutex);
        ++_arrivals;
        _changed.notify_all();
        _changed.wait(lock, [this] { return _open; });
    }
    void open() {
        std::lock_guard lock(_mutex);
        _open = true;
        _changed.notify_all();
    }
    // Blocks until the loading thread has reached the gate `count` times in all.
    void awaitArrivals(int count) {
        std::unique_lock lock(_mutex);
        _changed.wait(lock, [&] { return _arrivals >= count; });
    }
    int arrivals() {
        std::lock_guard lock(_mutex);
        return _arrivals;
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    bool _open;
    int _arrivals = 0;
};
