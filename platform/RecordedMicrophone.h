#pragma once

#include "platform/Clock.h"
#include "platform/Microphone.h"
#include "platform/Result.h"

#include <QString>

#include <vector>

namespace velmora {

// A microphone that hears a recording (44 100 Hz samples) instead of a device, in real time on
// the clock: while capturing, every kRecordedBlockPeriod it delivers the blocks of
// kRecordedBlockSamples that the clock has reached since the capture started. Looped, the
// recording starts over at its end; otherwise silence follows it. Each capture starts at the
// recording's beginning. The app's --microphone FILE.wav; tests use it on the virtual clock.
class RecordedMicrophone : public Microphone {
public:
    RecordedMicrophone(Clock& clock, std::vector<float> samples, bool loop);
    ~RecordedMicrophone() override;

    // The samples of a 44 100 Hz WAV file (its first channel), or an error text.
    static Result<std::vector<float>> loadRecording(const QString& path);

    QString name() const override { return QStringLiteral("recording"); }
    void setRecording(std::vector<float> samples, bool loop);
    // Samples delivered since the capture started.
    std::int64_t delivered() const { return _delivered; }

protected:
    void startCapture() override;
    void stopCapture() override;

private:
    void onTick();

    Clock& _clock;
    std::vector<float> _samples;
    bool _loop;
    std::vector<float> _block; // one block, allocated once
    TimerId _timer = 0;
    std::int64_t _startMs = 0;
    std::int64_t _delivered = 0;
    std::size_t _position = 0;
};

} // namespace velmora
