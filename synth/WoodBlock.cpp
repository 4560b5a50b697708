/*
 * Adds a struck note to the output as four decaying partials plus a short burst of filtered noise.
 * setSampleRate() comes before noteOn(), which turns seconds into the frame counts that process()
 * spends; it also resets, so it cuts a sounding note.
 */
#include "synth/WoodBlock.h"

#include <algorithm>

namespace velmora::synth {
namespace {
constexpr double ratios[] = {1.0, 2.57, 4.1, 5.9};
constexpr double decays[] = {0.075, 0.04, 0.025, 0.015}; // s to -60 dB
constexpr float gains[] = {1.0f, 0.45f, 0.25f, 0.12f};
constexpr double strikeSeconds = 0.002;
// Longer than the slowest decay, 0.075 s, so every mode is below -60 dB when process() stops
// adding the note.
constexpr double ringSeconds = 0.09;
} // namespace

void WoodBlock::setSampleRate(double rate) {
    _rate = rate;
    _strikeFilter.setSampleRate(rate);
    _strikeFilter.setBandPass(2500.0, 0.7);
    reset();
}

void WoodBlock::reset() noexcept {
    for (auto& m : _modes)
        m = DampedPartial{};
    _strikeFilter.reset();
    _strike = 0;
    _remaining = 0;
}

void WoodBlock::noteOn(double frequency, float amplitude) noexcept {
    for (int i = 0; i < modeCount; ++i) {
        _modes[i].tune(frequency * ratios[i], decays[i], _rate);
        _modes[i].strike(amplitude * gains[i]);
    }
    _strike = static_cast<int>(strikeSeconds * _rate);
    _strikeLevel = amplitude * 0.5f;
    _remaining = static_cast<long>(ringSeconds * _rate);
}

void WoodBlock::process(std::span<float> out) noexcept {
    if (_remaining <= 0)
        return;
    for (float& o : out) {
        float v = 0.0f;
        for (auto& m : _modes)
            v += m.tick();
        float strike = 0.0f;
        if (_strike > 0) {
            strike = _noise.next() * _strikeLevel;
            --_strike;
        }
        // The filter is still ticked with zeros after the strike, so its tail rings out.
        o += v + _strikeFilter.tick(strike);
    }
    // May go below zero on the last block, which active() also reads as finished.
    _remaining -= static_cast<long>(out.size());
}

} // namespace velmora::synth
