#pragma once

#include "synth/Biquad.h"
#include "synth/DampedPartial.h"
#include "synth/Generator.h"
#include "synth/Noise.h"

namespace velmora::synth {

// Clean tick: a few milliseconds of a high, fast-decaying sine with a tiny high-passed click
// on its front. Lower notes give a lower tick, kept within the range that cuts through.
class Tick final : public Generator {
public:
    void setSampleRate(double rate) override;
    void reset() noexcept override;
    void noteOn(double frequency, float amplitude) noexcept override;
    void noteOff() noexcept override {}
    bool active() const noexcept override { return _remaining > 0; }
    void process(std::span<float> out) noexcept override;

private:
    double _rate = 44100.0;
    DampedPartial _tone;
    Biquad _clickFilter;
    Noise _noise;
    int _click = 0;
    float _clickLevel = 0.0f;
    long _remaining = 0;
};

} // namespace velmora::synth
