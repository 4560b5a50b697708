#pragma once

#include "synth/Biquad.h"
#include "synth/Generator.h"
#include "synth/Noise.h"

#include <array>

namespace velmora::synth {

// Bowed string by source and body: a band-limited sawtooth (the Helmholtz motion of a bowed
// string; PolyBLEP, V. Valimaki and A. Huovilainen 2007) with bow noise locked to the
// stick-slip cycle, delayed vibrato, bow-pressure swell and an attack that starts scratchy,
// through a bank of resonators at the main modes of a violin body and its bridge hill.
class BowedString final : public Generator {
public:
    void setSampleRate(double rate) override;
    void reset() noexcept override;
    void noteOn(double frequency, float amplitude) noexcept override;
    void noteOff() noexcept override;
    bool active() const noexcept override { return _active; }
    void process(std::span<float> out) noexcept override;

private:
    static constexpr int modeCount = 9;
    double _rate = 44100.0;
    double _frequency = 440.0;
    double _phase = 0.0;
    double _time = 0.0; // seconds since note on
    double _vibPhase = 0.0;
    float _amplitude = 0.0f;
    float _env = 0.0f;
    float _attackRate = 0.0f, _releaseRate = 0.0f;
    float _tone = 0.0f, _toneCoef = 0.5f;
    float _noiseLp = 0.0f;
    bool _active = false;
    bool _released = false;
    std::array<Biquad, modeCount> _modes;
    std::array<float, modeCount> _modeGain{};
    Biquad _bowNoise;
    Biquad _airLowCut;  // the top falls away above the bridge hill
    Biquad _bodyLowCut; // a violin body radiates little below its air mode
    Noise _noise;
};

} // namespace velmora::synth
