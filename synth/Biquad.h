#pragma once

#include <span>

namespace velmora::synth {

// Second-order IIR section (direct form I) with the cookbook low-, high- and band-pass designs
// (R. Bristow-Johnson, "Cookbook formulae for audio EQ biquad filter coefficients").
class Biquad {
public:
    void setSampleRate(double rate) { _rate = rate; }
    // Low-pass at `frequency` Hz with quality `q` (0.707 is flat).
    void setLowPass(double frequency, double q) noexcept;
    // High-pass at `frequency` Hz with quality `q`.
    void setHighPass(double frequency, double q) noexcept;
    // Band-pass with 0 dB at the centre `frequency`, bandwidth set by `q`.
    void setBandPass(double frequency, double q) noexcept;
    void setBypass() noexcept;
    void reset() noexcept { _x1 = _x2 = _y1 = _y2 = 0.0f; }
    // Filters `data` in place.
    void process(std::span<float> data) noexcept;
    float tick(float x) noexcept {
        const float y = _b0 * x + _b1 * _x1 + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
        _x2 = _x1;
        _x1 = x;
        _y2 = _y1;
        _y1 = y;
        return y;
    }

private:
    void set(double b0, double b1, double b2, double a0, double a1, double a2) noexcept;

    double _rate = 44100.0;
    float _b0 = 1.0f, _b1 = 0.0f, _b2 = 0.0f, _a1 = 0.0f, _a2 = 0.0f;
    float _x1 = 0.0f, _x2 = 0.0f, _y1 = 0.0f, _y2 = 0.0f;
};

} // namespace velmora::synth
