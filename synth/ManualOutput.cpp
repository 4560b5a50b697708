/*
 * Renders in chunks of at most one scratch buffer and delivers after each, so notifications do not
 * wait for a long advance to finish.
 */
#include "synth/ManualOutput.h"

#include "synth/SynthTunables.h"

#include <algorithm>

namespace velmora::synth {

ManualOutput::ManualOutput(Synthesizer& synth)
    : _synth(synth), _scratch(config::kMaximumBlockFrames) {}

void ManualOutput::advanceTo(std::chrono::nanoseconds elapsed) {
    // Taken from the total elapsed time, so rounding does not add up over calls: 10 ms gives frame
    // 441 at 44 100 Hz.
    const auto target =
        static_cast<std::uint64_t>(std::max<std::int64_t>(0, elapsed.count()) *
                                   static_cast<long double>(config::kSampleRate) / 1e9L);
    if (target > _frames)
        advance(target - _frames);
}

void ManualOutput::advance(std::uint64_t frames) {
    while (frames > 0) {
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(frames, _scratch.size()));
        _synth.render(std::span<float>(_scratch.data(), n));
        _frames += n;
        frames -= n;
        _synth.deliver(_synth.renderedFrames());
    }
}

} // namespace velmora::synth
