#pragma once

#include "platform/ActivityMeter.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace velmora {

// A sound input: 32-bit float mono blocks at 44 100 Hz, delivered on the UI thread to every
// user that started it, and the activity level (0 to 100, ActivityMeter) of what it hears.
// Capture runs while at least one user listens. The silence level, loop-back and echo
// suppression are settings the panels make and read back; none of them changes the samples
// or the level, and loop-back never routes the input to the output (feedback on a desktop).
class Microphone {
public:
    using BlockHandler = std::function<void(std::span<const float> samples)>;
    using Tap = std::uint64_t;

    virtual ~Microphone();

    // False when there is no such device, or the platform refused its use; such a microphone
    // is never handed out (Platform::microphone gives none).
    virtual bool available() const { return true; }
    virtual QString name() const = 0;

    // Starts listening for one user (the handler may be empty: the level alone). Never 0.
    Tap start(BlockHandler onBlock = {});
    // Ends that user's listening; unknown taps are ignored. The last one stops the capture.
    void stop(Tap tap);
    bool isCapturing() const { return _active > 0; }

    // 0 to 100; 0 while not capturing.
    virtual double activityLevel() const;

    int silenceLevel() const { return _silenceLevel; }
    void setSilenceLevel(int level); // clamped to 0 ... 100
    bool loopBack() const { return _loopBack; }
    void setLoopBack(bool on) { _loopBack = on; }
    bool echoSuppression() const { return _echoSuppression; }
    void setEchoSuppression(bool on) { _echoSuppression = on; }
    // The rate asked for, in kHz; the delivered rate is always 44 100 Hz.
    int rate() const { return _rateKHz; }
    void setRate(int kHz) { _rateKHz = kHz; }

protected:
    virtual void startCapture() = 0;
    virtual void stopCapture() = 0;
    // Implementations hand every captured block here, on the UI thread.
    void deliver(std::span<const float> block);

private:
    struct User {
        Tap tap = 0;
        BlockHandler onBlock;
        bool stopped = false; // stopped during a delivery: removed after it
    };
    std::vector<User> _users;
    std::vector<User> _joining;
    int _active = 0;
    Tap _nextTap = 1;
    bool _delivering = false;
    ActivityMeter _meter;
    int _silenceLevel = 10;
    bool _loopBack = false;
    bool _echoSuppression = false;
    int _rateKHz = 8;
};

} // namespace velmora
