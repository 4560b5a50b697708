#pragma once

#include "synth/Synthesizer.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

class QAudioSink;
class QIODevice;

namespace velmora::synth {

// Feeds a QAudioSink in push mode from the audio thread: a short precise timer tops the
// sink's small buffer up with freshly rendered audio, so what is queued (and so the latency)
// stays at most one buffer. At each top-up it notes which frame the listener hears: what was
// rendered before minus what the sink still holds. Lives on the audio thread; heardFrame()
// may be called from any thread.
class AudioPump : public QObject {
    Q_OBJECT
public:
    AudioPump(Synthesizer& synth, const QAudioDevice& device, const QAudioFormat& format);
    ~AudioPump() override;

    // Opens the sink; false when it does not start.
    bool start();
    void stop();
    std::chrono::microseconds bufferLatency() const;
    // The frame heard at `now`: the last estimate moved on by the time since.
    std::uint64_t heardFrame(std::chrono::steady_clock::time_point now) const;

    // Writes `mono` in `format` (Float or Int16), copied to every channel.
    static void convert(std::span<const float> mono, char* out, const QAudioFormat& format);
    // Renders `frames` into `out` after noting that `queued` frames are still waiting.
    void pump(std::int64_t frames, std::int64_t queued, char* out);

private:
    void onTimer();

    Synthesizer& _synth;
    QAudioDevice _device;
    QAudioFormat _format;
    QAudioSink* _sink = nullptr;
    QIODevice* _io = nullptr;
    QTimer _timer; // a child, so it moves to the audio thread with the pump
    std::vector<float> _mono;
    std::vector<char> _bytes;
    qint64 _pendingOffset = 0; // rendered bytes the sink has not taken yet
    qint64 _pendingSize = 0;
    std::atomic<std::uint64_t> _heard{0};
    std::atomic<std::int64_t> _stamp{0}; // steady clock, ns
};

} // namespace velmora::synth
