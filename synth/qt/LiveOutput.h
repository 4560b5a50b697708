#pragma once

#include "synth/ManualOutput.h"
#include "synth/Synthesizer.h"

#include <QElapsedTimer>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <memory>

class QAudioSink;

namespace velmora::synth {

class RenderDevice;

// Plays the synthesizer on the default sound device: a QAudioSink in pull mode on its own
// audio thread at 44 100 Hz with a small buffer, so a busy UI thread cannot starve it.
// Notifications are delivered on the thread that owns this object (the UI thread) by a short
// repeating timer, once the device has played their frame.
//
// Without a device (none listed, or the sink fails to start) it falls back to the null
// output: the same synthesizer rendered on a real-time clock in this thread, delivering the
// same notifications. Tests and the app's virtual clock use ManualOutput directly instead.
//
// Wiring in the app: create the Synthesizer, then one LiveOutput(synth) and start() it; keep
// both for the whole run and destroy the output first.
class LiveOutput : public QObject {
    Q_OBJECT
public:
    explicit LiveOutput(Synthesizer& synth, QObject* parent = nullptr);
    ~LiveOutput() override;

    // Opens the device, or the null output when there is none. True when a device plays.
    bool start();
    void stop();
    bool usingDevice() const { return _sink != nullptr; }
    // What the device buffer adds between rendering and hearing (0 for the null output).
    std::chrono::microseconds bufferLatency() const { return _bufferLatency; }

private:
    void onTick();
    bool startDevice();
    void stopThread();

    Synthesizer& _synth;
    QThread _audioThread;
    QObject* _audioContext = nullptr; // lives in _audioThread
    QAudioSink* _sink = nullptr;      // lives in _audioThread
    RenderDevice* _device = nullptr;  // lives in _audioThread
    std::unique_ptr<ManualOutput> _null;
    QElapsedTimer _clock;
    QTimer _timer;
    std::chrono::microseconds _bufferLatency{0};
};

} // namespace velmora::synth
