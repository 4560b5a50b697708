#pragma once

#include <span>

namespace velmora {

// The microphone's activity level, 0 to 100: a block's loudness is 100 x sqrt(2) x its RMS
// (a full-scale sine reads 100, -40 dBFS RMS about 1.4), capped at 100; the meter rises to a
// louder block at once and falls back exponentially (kActivityRelease), as a level meter does.
// Samples that are not finite count as 0. Never allocates.
class ActivityMeter {
public:
    void process(std::span<const float> block) noexcept;
    double level() const noexcept { return _level; }
    void reset() noexcept { _level = 0; }

private:
    double _level = 0;
};

} // namespace velmora
