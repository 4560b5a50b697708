#include "platform/ActivityMeter.h"

#include "platform/MicrophoneTunables.h"

#include <algorithm>
#include <cmath>

namespace velmora {

using namespace microphone_config;

void ActivityMeter::process(std::span<const float> block) noexcept {
    if (block.empty())
        return;
    double energy = 0;
    for (const float sample : block) {
        if (std::isfinite(sample))
            energy += double(sample) * double(sample);
    }
    const double rms = std::sqrt(energy / double(block.size()));
    const double loudness = std::min(kActivityFullScale, kActivityFullScale * std::sqrt(2.0) * rms);
    const double seconds = double(block.size()) / kSampleRateHz;
    const double release =
        std::exp(-seconds / std::chrono::duration<double>(kActivityRelease).count());
    _level = std::max(loudness, _level * release);
}

} // namespace velmora
