#pragma once

#include "synth/Biquad.h"
#include "synth/DampedPartial.h"
#include "synth/Generator.h"
#include "synth/Noise.h"

#include <array>

namespace velmora::synth {

// Wood-block click by modal synthesis: a few fast-decaying inharmonic modes of a struck bar
// (ratios after the free-free bar, softened for hollow wood) with a short noise strike.
// Pitched: the lowest mode sounds the note.
class WoodBlock final : public Generator {
public:
    void setSampleRate(double rate) override;
    void reset() noexcept override;
    void noteOn(double frequency, float amplitude) noexcept override;
    void noteOff() noexcept override {}
    bool active() const noexcept override { return _remaining > 0; }
    void process(std::span<float> out) noexcept override;

private:
    static constexpr int modeCount = 4;
    double _rate = 44100.0;
    std::array<DampedPartial, modeCount> _modes;
    std::array<float, modeCount> _gain{};
    Biquad _strikeFilter;
    Noise _noise;
    int _strike = 0; // frames of strike noise left
    float _strikeLevel = 0.0f;
    long _remaining = 0;
};

} // namespace velmora::synth
