/*
 * Mixes a short decaying sine with a burst of filtered noise, both started by noteOn() and left to
 * run out, since noteOff() does nothing.
 */
#include "synth/Tick.h"

#include <algorithm>

namespace velmora::synth {
namespace {
constexpr double toneDecay = 0.012; // s to -60 dB
constexpr double clickSeconds = 0.0006;
constexpr double lowestTick = 900.0, highestTick = 7000.0; // Hz
} // namespace

void Tick::setSampleRate(double rate) {
    _rate = rate;
    _clickFilter.setSampleRate(rate);
    _clickFilter.setBandPass(6000.0, 0.9);
    reset();
}

void Tick::reset() noexcept {
    _tone = DampedPartial{};
    _clickFilter.reset();
    _click = 0;
    _remaining = 0;
}

// A 440 Hz note doubles to 880 and is raised to the 900 Hz floor. At 44100 Hz the click lasts 26
// samples and the whole tick 793, half as long again as the tone's fall to -60 dB.
void Tick::noteOn(double frequency, float amplitude) noexcept {
    _tone.tune(std::clamp(frequency * 2.0, lowestTick, highestTick), toneDecay, _rate);
    _tone.strike(amplitude);
    _click = static_cast<int>(clickSeconds * _rate);
    _clickLevel = amplitude * 0.6f;
    _remaining = static_cast<long>(toneDecay * 1.5 * _rate);
}

void Tick::process(std::span<float> out) noexcept {
    if (_remaining <= 0)
        return;
    for (float& o : out) {
        float click = 0.0f;
        if (_click > 0) {
            click = _noise.next() * _clickLevel;
            --_click;
        }
        // The filter keeps running on zeros after the burst, so its ringing can die out.
        o += _tone.tick() + _clickFilter.tick(click);
    }
    _remaining -= static_cast<long>(out.size());
}

} // namespace velmora::synth
