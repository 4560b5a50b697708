#include "synth/qt/LiveOutput.h"

#include "synth/SynthConfig.h"
#include "synth/qt/QtOutputConfig.h"
#include "synth/qt/RenderDevice.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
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
    format.setSampleRate(config::sampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Float);
    if (!device.isFormatSupported(format))
        format.setChannelCount(2);
    if (!device.isFormatSupported(format))
        format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        return false;
    _audioThread.setObjectName("velmora-audio");
    _audioThread.start(QThread::TimeCriticalPriority);
    _audioContext = new QObject;
    _audioContext->moveToThread(&_audioThread);
    bool started = false;
    // The sink and its source live on the audio thread, which pulls audio from the synth.
    QMetaObject::invokeMethod(
        _audioContext,
        [&] {
            _device = new RenderDevice(_synth, format);
            _device->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
            _sink = new QAudioSink(device, format);
            _sink->setBufferSize(format.bytesForFrames(qtconfig::deviceBufferFrames));
            _sink->start(_device);
            started = _sink->error() == QAudio::NoError && _sink->state() != QAudio::StoppedState;
            if (started) {
                _device->setBufferFrames(format.framesForBytes(_sink->bufferSize()));
                _bufferLatency =
                    std::chrono::microseconds(format.durationForBytes(_sink->bufferSize()));
            } else {
                delete _sink;
                delete _device;
                _sink = nullptr;
                _device = nullptr;
            }
        },
        Qt::BlockingQueuedConnection);
    if (!started)
        stopThread();
    return started;
}

void LiveOutput::stopThread() {
    _audioThread.quit();
    _audioThread.wait();
    delete _audioContext; // its thread has finished
    _audioContext = nullptr;
}

bool LiveOutput::start() {
    stop();
    const bool device = startDevice();
    if (!device) {
        _null = std::make_unique<ManualOutput>(_synth);
        _clock.start();
        _timer.start(qtconfig::nullPeriod);
    } else {
        _timer.start(qtconfig::deliverPeriod);
    }
    return device;
}

void LiveOutput::stop() {
    _timer.stop();
    if (_sink) {
        QMetaObject::invokeMethod(
            _audioContext,
            [this] {
                _sink->stop();
                delete _sink;
                delete _device;
            },
            Qt::BlockingQueuedConnection);
        _sink = nullptr;
        _device = nullptr;
        stopThread();
    }
    _null.reset();
}

void LiveOutput::onTick() {
    if (_null) {
        _null->advanceTo(std::chrono::nanoseconds(_clock.nsecsElapsed()));
        return;
    }
    if (_device)
        _synth.deliver(_device->heardFrame(std::chrono::steady_clock::now()));
}

} // namespace velmora::synth
