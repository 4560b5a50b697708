/*
 * Generates a bowed tone sample by sample: a corrected sawtooth is smoothed, mixed with filtered
 * noise, sent through parallel resonators and two final filters, then scaled by an envelope. The
 * sample rate must be set before the first note, since the filters and envelope rates depend on
 * it. Time since note on drives the attack, vibrato and swell, while the phase drives both the
 * sawtooth and the noise level.
 */
#include "synth/BowedString.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora::synth {
namespace {

// Body modes of a violin: air (A0), the main wood modes (B1-, B1+), and the bridge hill.
struct Mode {
    double frequency, q, gain;
};
constexpr Mode bodyModes[] = {{275, 14, 0.9},   {460, 12, 0.8},  {540, 12, 0.9},
                              {700, 8, 0.45},   {1050, 6, 0.45}, {1600, 5, 0.35},
                              {2500, 2.5, 0.8}, {3300, 3, 0.55}, {4500, 3, 0.2}};
constexpr double directPath = 0.12;
constexpr double attackSeconds = 0.07;
constexpr double releaseSeconds = 0.16;
constexpr double vibratoDelay = 0.28;   // s after onset
constexpr double vibratoRamp = 0.35;    // s to full depth
constexpr double vibratoRate = 5.6;     // Hz
constexpr double vibratoDepth = 0.0075; // of the frequency (about 13 cents)
constexpr double swellRate = 0.8;       // Hz, slow bow-pressure change
constexpr double bodyGain = 0.36;

// Correction for the sawtooth's jump, nonzero only within one step of the wrap; t is the phase
// from 0 to 1 and dt its step. At t = 0 it returns -1, which lifts the raw value -1 to 0, the
// middle of the jump.
float polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return static_cast<float>(t + t - t * t - 1.0);
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return static_cast<float>(t * t + t + t + 1.0);
    }
    return 0.0f;
}

} // namespace

void BowedString::setSampleRate(double rate) {
    _rate = rate;
    for (int i = 0; i < modeCount; ++i) {
        _modes[i].setSampleRate(rate);
        _modes[i].setBandPass(bodyModes[i].frequency, bodyModes[i].q);
        _modeGain[i] = static_cast<float>(bodyModes[i].gain);
    }
    _bowNoise.setSampleRate(rate);
    _bowNoise.setBandPass(3000.0, 0.8);
    _airLowCut.setSampleRate(rate);
    _airLowCut.setLowPass(7000.0, 0.7);
    _bodyLowCut.setSampleRate(rate);
    _bodyLowCut.setHighPass(230.0, 0.7);
    _attackRate = static_cast<float>(1.0 / (attackSeconds * rate));
    // Factor per frame with a time constant of a quarter of releaseSeconds, 0.04 s, so the level
    // is down to about 2% after 0.16 s.
    _releaseRate = static_cast<float>(std::exp(-1.0 / (releaseSeconds * 0.25 * rate)));
    reset();
}

void BowedString::reset() noexcept {
    for (auto& m : _modes)
        m.reset();
    _bowNoise.reset();
    _airLowCut.reset();
    _bodyLowCut.reset();
    _env = 0.0f;
    _active = false;
}

void BowedString::noteOn(double frequency, float amplitude) noexcept {
    // The upper limit keeps the phase step below 0.5 even with full vibrato, so subtracting 1 once
    // is enough to wrap the phase.
    _frequency = std::clamp(frequency, 16.0, _rate * 0.45);
    _amplitude = amplitude;
    _time = 0.0;
    _vibPhase = 0.0;
    // A note struck while another sounds continues its phase and its envelope level, which avoids
    // a jump in the wave.
    if (!_active)
        _phase = 0.0;
    // Lower strings are darker: the corner of the Helmholtz wave is rounder.
    const double corner = std::clamp(_frequency * 14.0, 2500.0, 12000.0);
    // Coefficient of a one-pole low-pass. A 440 Hz note gets a corner of 6160 Hz, while 100 Hz
    // would give 1400 and is raised to 2500.
    _toneCoef = static_cast<float>(1.0 - std::exp(-2 * std::numbers::pi * corner / _rate));
    _released = false;
    _active = true;
}

void BowedString::noteOff() noexcept {
    _released = true;
}

void BowedString::process(std::span<float> out) noexcept {
    if (!_active)
        return;
    const double dtime = 1.0 / _rate;
    for (float& o : out) {
        // Envelope: bow bite with a small overshoot, then steady; exponential release.
        if (_released) {
            _env *= _releaseRate;
        } else if (_time < attackSeconds) {
            // Climbs in a straight line to 1.08 within attackSeconds when starting from zero; the
            // next branch then eases back to 1.
            _env = std::min(1.08f, _env + _attackRate * 1.08f);
        } else {
            _env += 0.002f * (1.0f - _env);
        }
        double vib = 0.0;
        if (_time > vibratoDelay) {
            // Depth grows from zero after the delay: at 0.455 s it is half, 0.00375. The vibrato
            // phase also starts only then, so the pitch does not jump.
            const double depth = vibratoDepth * std::min(1.0, (_time - vibratoDelay) / vibratoRamp);
            vib = depth * std::sin(_vibPhase);
            _vibPhase += 2 * std::numbers::pi * vibratoRate * dtime;
        }
        const double dt = _frequency * (1.0 + vib) / _rate;
        float saw = static_cast<float>(2.0 * _phase - 1.0) - polyBlep(_phase, dt);
        _phase += dt;
        if (_phase >= 1.0)
            _phase -= 1.0;
        _tone += _toneCoef * (saw - _tone);
        // Bow noise: strongest during the slip part of the cycle and at the bite.
        const float slip = _phase < 0.15 ? 1.0f : 0.3f;
        // Noise starts five times as strong and falls to normal in 0.12 s; at 0.06 s the factor is
        // 3.
        const float bite =
            _time < 0.12 ? static_cast<float>(1.0 + 4.0 * (0.12 - _time) / 0.12) : 1.0f;
        const float hiss = _bowNoise.tick(_noise.next()) * 0.09f * slip * bite;
        const float swell =
            static_cast<float>(1.0 + 0.05 * std::sin(2 * std::numbers::pi * swellRate * _time));
        const float source = (_tone + hiss) * swell;
        float body = static_cast<float>(directPath) * source;
        for (int i = 0; i < modeCount; ++i)
            body += _modeGain[i] * _modes[i].tick(source);
        o += _bodyLowCut.tick(_airLowCut.tick(body)) * static_cast<float>(bodyGain) * _env *
             _amplitude;
        _time += dtime;
    }
    // Tested once per block, after the samples are written, so the last block is completed before
    // the voice goes idle.
    if (_released && _env < 1e-4f)
        _active = false;
}

} // namespace velmora::synth
