/*
 * Computes filter coefficients from a frequency and a quality, then runs samples through them one
 * by one. The sample rate must be set before a design call, because changing it does not recompute
 * the coefficients. A new design keeps the stored past samples; only reset clears them.
 */
#include "synth/Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora::synth {

// Scales everything so that a0 becomes 1, which is why tick has no division.
void Biquad::set(double b0, double b1, double b2, double a0, double a1, double a2) noexcept {
    _b0 = static_cast<float>(b0 / a0);
    _b1 = static_cast<float>(b1 / a0);
    _b2 = static_cast<float>(b2 / a0);
    _a1 = static_cast<float>(a1 / a0);
    _a2 = static_cast<float>(a2 / a0);
}

void Biquad::setLowPass(double frequency, double q) noexcept {
    // Keeps the frequency below half the sample rate, at most 21609 Hz for 44100. The floor on q
    // below prevents a division by zero.
    const double f = std::clamp(frequency, 10.0, _rate * 0.49);
    const double w = 2.0 * std::numbers::pi * f / _rate;
    const double alpha = std::sin(w) / (2.0 * std::max(q, 0.1));
    const double c = std::cos(w);
    set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::setHighPass(double frequency, double q) noexcept {
    const double f = std::clamp(frequency, 10.0, _rate * 0.49);
    const double w = 2.0 * std::numbers::pi * f / _rate;
    const double alpha = std::sin(w) / (2.0 * std::max(q, 0.1));
    const double c = std::cos(w);
    set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::setBandPass(double frequency, double q) noexcept {
    const double f = std::clamp(frequency, 10.0, _rate * 0.49);
    const double w = 2.0 * std::numbers::pi * f / _rate;
    const double alpha = std::sin(w) / (2.0 * std::max(q, 0.1));
    const double c = std::cos(w);
    set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::setBypass() noexcept {
    set(1, 0, 0, 1, 0, 0);
}

void Biquad::process(std::span<float> data) noexcept {
    for (float& x : data)
        x = tick(x);
}

} // namespace velmora::synth
