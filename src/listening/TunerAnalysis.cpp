#include "listening/TunerAnalysis.h"

#include "listening/Amdf.h"
#include "listening/NoteNaming.h"

#include <algorithm>

namespace velmora::listening {

void TunerAnalysis::write(std::span<const float> block) noexcept {
    for (const float sample : block) {
        _sampleBuffer[_writeIndex] = sample;
        _writeIndex = (_writeIndex + 1) & (BUF_LEN - 1);
    }
}

std::optional<double> TunerAnalysis::detectPitch() noexcept {
    const auto oldest = _sampleBuffer.begin() + _writeIndex;
    std::copy(oldest, _sampleBuffer.end(), _window.begin());
    std::copy(_sampleBuffer.begin(), oldest, _window.begin() + (BUF_LEN - _writeIndex));
    const int lag = amdfDipLag(_window);
    if (lag <= 0)
        return std::nullopt;
    return pitchOfLag(lag);
}

std::optional<std::string> TunerAnalysis::analyse() {
    const std::optional<double> pitch = detectPitch();
    if (!pitch)
        return std::nullopt;
    return noteLabelOf(*pitch);
}

void TunerAnalysis::reset() noexcept {
    _sampleBuffer.fill(0);
    _writeIndex = 0;
}

} // namespace velmora::listening
