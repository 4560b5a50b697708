/*
 * Serves the synthesizer as an endless stream: a read renders mono blocks and writes them
 * interleaved in the device's format. Before rendering, readData() stores which frame is being
 * heard and when, and heardFrame() extrapolates from that. The estimate needs setBufferFrames()
 * first; with the initial 0, nothing counts as queued.
 */
#include "synth/qt/RenderDevice.h"

#include "synth/SynthConfig.h"

#include <algorithm>
#include <cmath>

namespace velmora::synth {

RenderDevice::RenderDevice(Synthesizer& synth, const QAudioFormat& format, QObject* parent)
    : QIODevice(parent), _synth(synth), _format(format), _mono(config::maximumBlockFrames) {}

// Reports at least one full block at any time, since audio is made on demand and a reader must not
// take the stream for empty.
qint64 RenderDevice::bytesAvailable() const {
    return std::max<qint64>(_format.bytesForFrames(config::maximumBlockFrames),
                            QIODevice::bytesAvailable());
}

std::uint64_t RenderDevice::heardFrame(std::chrono::steady_clock::time_point now) const {
    const std::int64_t stamp = _stamp.load(std::memory_order_acquire);
    const std::uint64_t heard = _heard.load(std::memory_order_acquire);
    const auto since = now.time_since_epoch().count() - stamp;
    const auto moved =
        static_cast<std::uint64_t>(std::max<std::int64_t>(0, since) * config::sampleRate / 1e9);
    // Capped so that the clock cannot run past what has been rendered when reads stall.
    return std::min(heard + moved, _synth.renderedFrames());
}

qint64 RenderDevice::readData(char* data, qint64 maxSize) {
    const int bytesPerFrame = _format.bytesPerFrame();
    const int channels = _format.channelCount();
    // Whole frames only: at 8 bytes a frame, a request for 100 bytes renders 12 frames and returns
    // 96.
    const auto frames = static_cast<std::size_t>(maxSize / bytesPerFrame);
    const std::uint64_t before = _synth.renderedFrames();
    // With a buffer of 1024 frames and a read of 256, 768 are still queued; if 5000 were rendered
    // before, frame 4232 is heard. A read larger than the buffer counts as nothing queued.
    const std::int64_t queued =
        std::max<std::int64_t>(0, _bufferFrames - static_cast<std::int64_t>(frames));
    // Signed, so that early in playback a negative difference becomes 0 below instead of wrapping
    // to a huge frame number.
    const auto heard = static_cast<std::int64_t>(before) - queued;
    _heard.store(static_cast<std::uint64_t>(std::max<std::int64_t>(0, heard)),
                 std::memory_order_release);
    _stamp.store(std::chrono::steady_clock::now().time_since_epoch().count(),
                 std::memory_order_release);
    std::size_t done = 0;
    while (done < frames) {
        const std::size_t n = std::min(frames - done, _mono.size());
        _synth.render(std::span<float>(_mono.data(), n));
        char* out = data + done * bytesPerFrame;
        for (std::size_t i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c) {
                if (_format.sampleFormat() == QAudioFormat::Float) {
                    reinterpret_cast<float*>(out)[i * channels + c] = _mono[i];
                } else {
                    reinterpret_cast<qint16*>(out)[i * channels + c] =
                        static_cast<qint16>(std::lround(std::clamp(_mono[i], -1.0f, 1.0f) * 32767));
                }
            }
        done += n;
    }
    return static_cast<qint64>(frames) * bytesPerFrame;
}

} // namespace velmora::synth
