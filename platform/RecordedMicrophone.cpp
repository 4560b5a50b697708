#include "platform/RecordedMicrophone.h"

#include "platform/MicrophoneTunables.h"
#include "platform/WavReader.h"

namespace velmora {

using namespace microphone_config;

RecordedMicrophone::RecordedMicrophone(Clock& clock, std::vector<float> samples, bool loop)
    : _clock(clock), _samples(std::move(samples)), _loop(loop), _block(kRecordedBlockSamples) {}

RecordedMicrophone::~RecordedMicrophone() {
    if (_timer)
        _clock.cancel(_timer);
}

Result<std::vector<float>> RecordedMicrophone::loadRecording(const QString& path) {
    Result<WavRecording> wav = readWav(path);
    if (!wav)
        return Result<std::vector<float>>::failure(wav.error());
    if (wav.value().sampleRate != kSampleRateHz)
        return Result<std::vector<float>>::failure(QStringLiteral("%1: %2 Hz, not %3 Hz")
                                                       .arg(path)
                                                       .arg(wav.value().sampleRate)
                                                       .arg(kSampleRateHz));
    return Result<std::vector<float>>::success(std::move(wav.value().samples));
}

void RecordedMicrophone::setRecording(std::vector<float> samples, bool loop) {
    _samples = std::move(samples);
    _loop = loop;
    _position = 0;
}

void RecordedMicrophone::startCapture() {
    _startMs = _clock.now();
    _delivered = 0;
    _position = 0;
    _timer = _clock.repeating(kRecordedBlockPeriod, [this] { onTick(); });
}

void RecordedMicrophone::stopCapture() {
    _clock.cancel(_timer);
    _timer = 0;
}

void RecordedMicrophone::onTick() {
    const std::int64_t due = (_clock.now() - _startMs) * kSampleRateHz / 1000;
    while (isCapturing() && due - _delivered >= kRecordedBlockSamples) {
        for (float& sample : _block) {
            if (_position >= _samples.size() && _loop && !_samples.empty())
                _position = 0;
            sample = _position < _samples.size() ? _samples[_position++] : 0.0f;
        }
        _delivered += kRecordedBlockSamples;
        deliver(_block);
    }
}

} // namespace velmora
