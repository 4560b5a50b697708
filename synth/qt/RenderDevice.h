#pragma once

#include "synth/Synthesizer.h"

#include <QAudioFormat>
#include <QIODevice>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

namespace velmora::synth {

// The audio sink's source: every read renders that many frames on the audio thread and
// converts them to the device's format (mono copied to every channel). It also notes, at each
// read, which frame the listener hears: what was rendered before minus what the sink still
// holds.
class RenderDevice : public QIODevice {
    Q_OBJECT
public:
    RenderDevice(Synthesizer& synth, const QAudioFormat& format, QObject* parent = nullptr);

    // The sink's buffer in frames; a read asks for what is free in it, so the rest is still
    // queued for the device.
    void setBufferFrames(std::int64_t frames) { _bufferFrames = frames; }
    // The frame heard at `now` (any thread): the last estimate moved on by the time since.
    std::uint64_t heardFrame(std::chrono::steady_clock::time_point now) const;

    qint64 bytesAvailable() const override;
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    Synthesizer& _synth;
    QAudioFormat _format;
    std::vector<float> _mono;
    std::int64_t _bufferFrames = 0;
    std::atomic<std::uint64_t> _heard{0};
    std::atomic<std::int64_t> _stamp{0}; // steady clock, ns
};

} // namespace velmora::synth
