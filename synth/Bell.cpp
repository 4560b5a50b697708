/*
 * Sums ten decaying sine partials into the output, all struck together by a note and stopped by a
 * frame countdown, not by measuring their level.
 */
#include "synth/Bell.h"

namespace velmora::synth {
namespace {
// The three tables are read by the same index and need partialCount entries each.
constexpr double ratios[] = {0.5, 1.0, 1.183, 1.506, 2.0, 2.514, 2.662, 3.011, 4.166, 5.433};
constexpr double decays[] = {3.0, 2.2, 1.8, 1.4, 1.1, 0.8, 0.7, 0.55, 0.4, 0.3}; // s, -60 dB
constexpr float gains[] = {0.35f, 1.0f, 0.55f, 0.3f, 0.45f, 0.2f, 0.18f, 0.15f, 0.12f, 0.08f};
constexpr float overall = 0.45f;
} // namespace

void Bell::setSampleRate(double rate) {
    _rate = rate;
    reset();
}

void Bell::reset() noexcept {
    for (auto& p : _partials)
        p = DampedPartial{};
    _remaining = 0;
}

void Bell::noteOn(double frequency, float amplitude) noexcept {
    for (int i = 0; i < partialCount; ++i) {
        _partials[i].tune(frequency * ratios[i], decays[i], _rate);
        _partials[i].strike(amplitude * gains[i] * overall);
    }
    // The first decay is the longest, so it sets the length: 3 s at 44100 Hz is 132300 frames. The
    // countdown may end below zero.
    _remaining = static_cast<long>(decays[0] * _rate);
}

void Bell::process(std::span<float> out) noexcept {
    if (_remaining <= 0)
        return;
    for (float& o : out) {
        float v = 0.0f;
        for (auto& p : _partials)
            v += p.tick();
        o += v;
    }
    _remaining -= static_cast<long>(out.size());
}

} // namespace velmora::synth
