/*
 * Connects the synthesizer to the default audio device, or to a clock-driven output when the
 * device does not start. start() leaves either _pump or _null set, and onTick() serves whichever
 * is there. The pump's sink and timer are used on the audio thread, so starting and stopping are
 * sent there and waited for.
 */
#include "synth/qt/LiveOutput.h"

#include "synth/SynthTunables.h"
#include "synth/qt/AudioPump.h"
#include "synth/qt/QtOutputTunables.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QMediaDevices>
#include <QMetaObject>

namespace velmora::synth {

LiveOutput::LiveOutput(Synthesizer& synth, QObject* parent) : QObject(parent), _synth(synth) {
    connect(&_timer, &QTimer::timeout, this, &LiveOutput::onTick);
    _timer.setTimerType(Qt::PreciseTimer);
}

LiveOutput::~LiveOutput() {
    stop();
}

bool LiveOutput::startDevice() {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return false;
    QAudioFormat format;
    format.setSampleRate(config::kSampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Float);
    // Tries mono float, then stereo float, then stereo 16-bit; mono 16-bit is not tried.
    if (!device.isFormatSupported(format))
        format.setChannelCount(2);
    if (!device.isFormatSupported(format))
        format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        return false;
    _audioThread.setObjectName("velmora-audio");
    _audioThread.start(QThread::TimeCriticalPriority);
    _pump = new AudioPump(_synth, device, format);
    _pump->moveToThread(&_audioThread);
    bool started = false;
    // Blocks until the audio thread has run the lambda, so the captured locals stay alive and both
    // results are set on return. The thread must already be running, and the caller must not be on
    // it.
    QMetaObject::invokeMethod(
        _pump,
        [&] {
            started = _pump->start();
            _bufferLatency = _pump->bufferLatency();
        },
        Qt::BlockingQueuedConnection);
    if (!started)
        stopDevice();
    return started;
}

void LiveOutput::stopDevice() {
    if (!_pump)
        return;
    // Has to come before quit(): once the event loop has ended, nothing would run this call and it
    // would block forever.
    QMetaObject::invokeMethod(
        _pump, [this] { _pump->stop(); }, Qt::BlockingQueuedConnection);
    _audioThread.quit();
    _audioThread.wait();
    delete _pump; // its thread has finished
    _pump = nullptr;
    _bufferLatency = {};
}

bool LiveOutput::start() {
    stop();
    const bool device = startDevice();
    if (!device) {
        _null = std::make_unique<ManualOutput>(_synth);
        _clock.start();
        _timer.start(qtconfig::kNullPeriod);
    } else {
        _timer.start(qtconfig::kDeliverPeriod);
    }
    return device;
}

void LiveOutput::stop() {
    _timer.stop();
    stopDevice();
    _null.reset();
}

void LiveOutput::onTick() {
    if (_null) {
        // Passes the total time since start(), not the timer period, so a late tick catches up and
        // no drift builds up.
        _null->advanceTo(std::chrono::nanoseconds(_clock.nsecsElapsed()));
        return;
    }
    if (_pump)
        _synth.deliver(_pump->heardFrame(std::chrono::steady_clock::now()));
}

} // namespace velmora::synth
