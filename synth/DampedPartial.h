#pragma once

#include <cmath>
#include <numbers>

namespace velmora::synth {

// One exponentially decaying sinusoid computed by complex rotation (no table, no drift).
// Striking it again keeps its phase, so a repeated note does not click.
struct DampedPartial {
    float re = 0.0f, im = 0.0f; // current state; the output is `im`
    float cr = 1.0f, ci = 0.0f; // rotation times decay per frame

    void tune(double frequency, double decaySeconds, double rate) noexcept {
        const double w = 2 * std::numbers::pi * frequency / rate;
        const double d = frequency < rate * 0.5 ? std::exp(-6.907755 / (decaySeconds * rate)) : 0.0;
        cr = static_cast<float>(d * std::cos(w));
        ci = static_cast<float>(d * std::sin(w));
    }
    void strike(float amplitude) noexcept {
        const float m = std::sqrt(re * re + im * im);
        if (m > 1e-6f) {
            re *= amplitude / m;
            im *= amplitude / m;
        } else {
            re = amplitude;
            im = 0.0f;
        }
    }
    float tick() noexcept {
        const float r = re * cr - im * ci;
        im = re * ci + im * cr;
        re = r;
        return im;
    }
    float level() const noexcept { return std::fabs(re) + std::fabs(im); }
};

} // namespace velmora::synth
