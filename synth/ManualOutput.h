#pragma once

#include "synth/Synthesizer.h"

#include <chrono>
#include <cstdint>
#include <vector>

namespace velmora::synth {

// An output without a sound device, driven by the caller's clock: each advance renders the
// audio that time covers (and drops it) and delivers the notifications due, on the caller's
// thread. This is the null output. The app wires it to its clock's repeating timer
// (QTimer in the app, the virtual clock in tests):
//
//     ManualOutput output(synth);
//     timer every 10 ms: output.advanceTo(clock.elapsed());
//
// Notifications then arrive as if the audio were heard, in real time or in virtual time.
class ManualOutput {
public:
    explicit ManualOutput(Synthesizer& synth);

    // Renders and delivers up to `elapsed` since this output was created; going back does
    // nothing.
    void advanceTo(std::chrono::nanoseconds elapsed);
    void advance(std::uint64_t frames);
    std::uint64_t frames() const { return _frames; }

private:
    Synthesizer& _synth;
    std::vector<float> _scratch;
    std::uint64_t _frames = 0;
};

} // namespace velmora::synth
