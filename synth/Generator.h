#pragma once

#include <span>

namespace velmora::synth {

// A monophonic sound source: one note at a time, with its release tail. Render thread only;
// nothing here allocates after setSampleRate().
class Generator {
public:
    virtual ~Generator() = default;
    virtual void setSampleRate(double rate) = 0;
    virtual void reset() noexcept = 0;
    // Starts a note at `frequency` Hz with a peak level `amplitude` (0 to 1).
    virtual void noteOn(double frequency, float amplitude) noexcept = 0;
    virtual void noteOff() noexcept = 0;
    // False once the note and its tail have died away.
    virtual bool active() const noexcept = 0;
    // Adds the sound of the next out.size() frames to `out`.
    virtual void process(std::span<float> out) noexcept = 0;
};

} // namespace velmora::synth
