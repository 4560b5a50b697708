#pragma once

#include "synth/Biquad.h"
#include "synth/Generator.h"
#include "synth/Noise.h"
#include "synth/Voice.h"

#include <cstddef>
#include <vector>

namespace velmora::synth {

// Physical-model plucked string: an extended Karplus-Strong loop (D. Jaffe and J. O. Smith,
// "Extensions of the Karplus-Strong plucked-string algorithm", 1983) with a linear-phase
// damping filter, a first-order allpass tuned on the exact phase delay at the fundamental
// (so notes stay within a fraction of a cent), a pick-position comb on the excitation and a
// resonant low-pass after the string.
class PluckedString final : public Generator {
public:
    void setParameters(const PluckedParameters& p) noexcept;
    void setSampleRate(double rate) override;
    void reset() noexcept override;
    void noteOn(double frequency, float amplitude) noexcept override;
    void noteOff() noexcept override;
    bool active() const noexcept override { return _active; }
    void process(std::span<float> out) noexcept override;

private:
    void excite(std::size_t period, float amplitude) noexcept;
    void setDecay(double seconds) noexcept;

    PluckedParameters _p;
    double _rate = 44100.0;
    std::vector<float> _line; // power-of-two ring
    std::size_t _mask = 0;
    std::size_t _write = 0;
    std::size_t _delay = 1;
    float _eta = 0.0f; // allpass coefficient
    float _apIn = 0.0f, _apOut = 0.0f;
    float _g = 0.2f; // damping filter side taps
    float _z1 = 0.0f, _z2 = 0.0f;
    float _loopGain = 0.99f;
    double _frequency = 440.0;
    float _attackStep = 1.0f, _env = 1.0f;
    float _level = 1.0f;
    long _remaining = 0; // frames until the tail is inaudible
    bool _active = false;
    bool _released = false;
    Biquad _filter;
    bool _filtered = false; // an open filter (cutoff 128) is skipped
    Noise _noise;
};

} // namespace velmora::synth
