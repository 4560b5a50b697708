#pragma once

#include "synth/ManualOutput.h"
#include "synth/Synthesizer.h"

#include <QElapsedTimer>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <memory>

namespace velmora::synth {

class AudioPump;

// Plays the synthesizer on the default sound device: a QAudioSink on its own audio thread at
// 44 100 Hz, topped up every few milliseconds into a buffer of about 23 ms, so a busy UI
// thread cannot starve it and a command is heard within about 30 ms.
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
    bool usingDevice() const { return _pump != nullptr; }
    // What the device buffer adds between rendering and hearing (0 for the null output).
    std::chrono::microseconds bufferLatency() const { return _bufferLatency; }

private:
    void onTick();
    bool startDevice();
    void stopDevice();

    Synthesizer& _synth;
    QThread _audioThread;
    AudioPump* _pump = nullptr; // lives in _audioThread
    std::unique_ptr<ManualOutput> _null;
    QElapsedTimer _clock;
    QTimer _timer;
    std::chrono::microseconds _bufferLatency{0};
};

} // namespace velmora::synth
