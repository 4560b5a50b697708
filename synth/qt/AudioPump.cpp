/*
 * Keeps an audio sink filled from a timer: a tick first hands over bytes the sink refused earlier,
 * then renders as many frames as it has room for. pump() stores an estimate of the frame being
 * heard and the time of it, and heardFrame() extrapolates from those two. start(), stop() and the
 * timer touch the sink without a lock, so they must run on the thread the pump lives on.
 */
#include "synth/qt/AudioPump.h"

#include "synth/SynthTunables.h"
#include "synth/qt/QtOutputTunables.h"

#include <QAudioSink>

#include <algorithm>
#include <cmath>

namespace velmora::synth {

AudioPump::AudioPump(Synthesizer& synth, const QAudioDevice& device, const QAudioFormat& format)
    : _synth(synth), _device(device), _format(format), _timer(this),
      _mono(config::kMaximumBlockFrames) {
    _timer.setTimerType(Qt::PreciseTimer);
    connect(&_timer, &QTimer::timeout, this, &AudioPump::onTimer);
}

AudioPump::~AudioPump() {
    stop();
}

bool AudioPump::start() {
    // Created here and not in the constructor, so that the sink belongs to the thread that calls
    // start(); LiveOutput moves the pump to the audio thread first.
    _sink = new QAudioSink(_device, _format, this);
    _sink->setBufferSize(_format.bytesForFrames(qtconfig::kDeviceBufferFrames));
    _io = _sink->start();
    if (!_io || _sink->error() != QAudio::NoError) {
        delete _sink;
        _sink = nullptr;
        _io = nullptr;
        return false;
    }
    // Sized by what the sink really got, which may differ from the size asked for. onTimer()
    // renders no more than this at once.
    _bytes.assign(static_cast<std::size_t>(std::max<qsizetype>(_sink->bufferSize(), 1)), 0);
    // Fills the sink at once instead of a timer period later.
    onTimer();
    _timer.start(qtconfig::kPumpPeriod);
    return true;
}

void AudioPump::stop() {
    _timer.stop();
    if (_sink) {
        _sink->stop();
        delete _sink;
    }
    _sink = nullptr;
    _io = nullptr;
}

std::chrono::microseconds AudioPump::bufferLatency() const {
    return std::chrono::microseconds(_sink ? _format.durationForBytes(_sink->bufferSize()) : 0);
}

std::uint64_t AudioPump::heardFrame(std::chrono::steady_clock::time_point now) const {
    const std::int64_t stamp = _stamp.load(std::memory_order_acquire);
    const std::uint64_t heard = _heard.load(std::memory_order_acquire);
    const auto since = now.time_since_epoch().count() - stamp;
    // With the last estimate at frame 44100 and 10 ms gone by at 44 100 Hz, this adds 441 frames.
    // A time before the stamp adds none, and the result is capped at what has been rendered.
    const auto moved =
        static_cast<std::uint64_t>(std::max<std::int64_t>(0, since) * config::kSampleRate / 1e9);
    return std::min(heard + moved, _synth.renderedFrames());
}

void AudioPump::convert(std::span<const float> mono, char* out, const QAudioFormat& format) {
    const int channels = format.channelCount();
    for (std::size_t i = 0; i < mono.size(); ++i)
        for (int c = 0; c < channels; ++c) {
            // Samples are interleaved: with two channels, mono sample 3 goes to positions 6 and 7.
            // The clamp keeps loud samples from overflowing 16 bits.
            const std::size_t at = i * channels + c;
            if (format.sampleFormat() == QAudioFormat::Float)
                reinterpret_cast<float*>(out)[at] = mono[i];
            else
                reinterpret_cast<qint16*>(out)[at] =
                    static_cast<qint16>(std::lround(std::clamp(mono[i], -1.0f, 1.0f) * 32767.0f));
        }
}

void AudioPump::pump(std::int64_t frames, std::int64_t queued, char* out) {
    // Read before rendering, because the new frames are not in the sink yet. With 5000 rendered
    // and 600 queued, frame 4400 is heard.
    const auto before = static_cast<std::int64_t>(_synth.renderedFrames());
    _heard.store(static_cast<std::uint64_t>(std::max<std::int64_t>(0, before - queued)),
                 std::memory_order_release);
    _stamp.store(std::chrono::steady_clock::now().time_since_epoch().count(),
                 std::memory_order_release);
    const int bytesPerFrame = _format.bytesPerFrame();
    std::int64_t done = 0;
    while (done < frames) {
        const auto n = static_cast<std::size_t>(
            std::min<std::int64_t>(frames - done, static_cast<std::int64_t>(_mono.size())));
        _synth.render(std::span<float>(_mono.data(), n));
        convert(std::span<const float>(_mono.data(), n), out + done * bytesPerFrame, _format);
        done += static_cast<std::int64_t>(n);
    }
}

void AudioPump::onTimer() {
    if (!_sink || !_io)
        return;
    const int bytesPerFrame = _format.bytesPerFrame();
    // What the sink did not take last time goes first; nothing new is rendered before it.
    while (_pendingSize > 0) {
        // The remainder still lies in _bytes, so rendering before it is gone would overwrite it.
        const qint64 taken = _io->write(_bytes.data() + _pendingOffset, _pendingSize);
        if (taken <= 0)
            return;
        _pendingOffset += taken;
        _pendingSize -= taken;
    }
    const qsizetype freeBytes = std::min<qsizetype>(_sink->bytesFree(), _bytes.size());
    const std::int64_t frames = freeBytes / bytesPerFrame;
    if (frames <= 0)
        return;
    // A buffer of 1024 frames with 300 free has 724 queued.
    const std::int64_t queued = _sink->bufferSize() / bytesPerFrame - frames;
    pump(frames, queued, _bytes.data());
    const qint64 size = frames * bytesPerFrame;
    // An error counts as nothing taken. The whole block then stays pending, since the synthesizer
    // has already moved past its frames.
    const qint64 taken = std::max<qint64>(0, _io->write(_bytes.data(), size));
    _pendingOffset = taken;
    _pendingSize = size - taken;
}

} // namespace velmora::synth
