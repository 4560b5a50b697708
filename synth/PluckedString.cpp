#include "synth/PluckedString.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace velmora::synth {
namespace {

constexpr double lowestFrequency = 16.0; // Hz; lower notes are played at this pitch
constexpr double releaseSeconds = 0.12;  // damping after note off
constexpr float excitationGain = 1.4f;

double attackSeconds(int ar) {
    return 0.08 * std::exp2(-std::clamp(ar, 0, 127) / 8.0);
}
double decaySeconds(int dr) {
    return 40.0 * std::exp2(-std::clamp(dr, 0, 127) / 12.0);
}
double levelOf(int tl) {
    return std::pow(10.0, -0.75 * std::clamp(tl, 0, 127) / 20.0);
}
double sideTap(int tension) {
    return 0.25 * std::exp(-std::clamp(tension, 0, 127) / 40.0);
}

// Phase delay in samples of the allpass (eta + z^-1) / (1 + eta z^-1) at `w` rad/sample.
double allpassDelay(double eta, double w) {
    const std::complex<double> z1 = std::polar(1.0, -w);
    const std::complex<double> h = (eta + z1) / (1.0 + eta * z1);
    double phase = std::arg(h);
    if (phase > 0)
        phase -= 2 * std::numbers::pi;
    return -phase / w;
}

} // namespace

void PluckedString::setParameters(const PluckedParameters& p) noexcept {
    _p = p;
    if (p.filterKind == 1 && p.cutoff < 128) {
        const double f = 40.0 * std::exp2(std::clamp(p.cutoff, 0, 128) / 128.0 * 9.0);
        const double q = 0.707 + std::clamp(p.resonance, 0, 127) / 127.0 * 11.0;
        _filter.setLowPass(f, q);
        _filtered = true;
    } else {
        _filter.setBypass();
        _filtered = false;
    }
}

void PluckedString::setSampleRate(double rate) {
    _rate = rate;
    std::size_t size = 1;
    while (size < static_cast<std::size_t>(rate / lowestFrequency) + 8)
        size <<= 1;
    _line.assign(size, 0.0f);
    _mask = size - 1;
    _filter.setSampleRate(rate);
    setParameters(_p);
    reset();
}

void PluckedString::reset() noexcept {
    std::fill(_line.begin(), _line.end(), 0.0f);
    _apIn = _apOut = _z1 = _z2 = 0.0f;
    _filter.reset();
    _active = false;
    _remaining = 0;
}

void PluckedString::setDecay(double seconds) noexcept {
    // Loss per trip round the loop so the fundamental falls 60 dB in `seconds`, less what
    // the damping filter already takes at the fundamental.
    const double period = _rate / _frequency;
    const double w = 2 * std::numbers::pi / period;
    const double firGain = (1 - 2 * _g) + 2 * _g * std::cos(w);
    const double perTrip = std::pow(10.0, -3.0 * period / (seconds * _rate));
    _loopGain = static_cast<float>(std::min(perTrip / std::max(firGain, 1e-3), 0.99999));
}

void PluckedString::noteOn(double frequency, float amplitude) noexcept {
    if (_line.empty())
        return;
    _frequency = std::clamp(frequency, lowestFrequency, _rate * 0.25);
    _g = static_cast<float>(sideTap(_p.tension));
    // Loop delay = integer line + 1 (damping filter) + allpass; the allpass takes 0.5 to 1.5.
    const double period = _rate / _frequency;
    const double w = 2 * std::numbers::pi / period;
    const double rest = period - 1.0;
    const auto whole = static_cast<std::size_t>(std::max(1.0, std::floor(rest - 0.5)));
    const double wanted = rest - static_cast<double>(whole);
    double lo = -0.999, hi = 0.999; // delay falls as eta rises
    for (int i = 0; i < 50; ++i) {
        const double mid = 0.5 * (lo + hi);
        (allpassDelay(mid, w) > wanted ? lo : hi) = mid;
    }
    _eta = static_cast<float>(0.5 * (lo + hi));
    _delay = std::min(whole, _line.size() - 4);
    setDecay(decaySeconds(_p.dr));
    _level = static_cast<float>(levelOf(_p.tl));
    const double attack = attackSeconds(_p.ar);
    _attackStep = static_cast<float>(1.0 / std::max(1.0, attack * _rate));
    _env = _active ? _env : 0.0f;
    _released = false;
    excite(_delay, amplitude);
    _remaining = static_cast<long>((decaySeconds(_p.dr) * 1.2 + attack) * _rate);
    _active = true;
}

void PluckedString::excite(std::size_t period, float amplitude) noexcept {
    // Fill one period with the wave shape, smoothed more for a slow attack, with a comb at
    // the pick's fixed place.
    const double pickFreq = 440.0 * std::exp2((std::clamp(_p.pitch, 0, 127) - 69) / 12.0);
    const auto pick = static_cast<std::size_t>(
        std::clamp(_rate / pickFreq, 1.0, static_cast<double>(period) - 1.0));
    const float smooth = static_cast<float>(
        std::clamp(1.0 - std::exp2(-std::clamp(_p.ar, 0, 127) / 16.0) * 0.95, 0.05, 1.0));
    _noise.seed(static_cast<std::uint32_t>(period * 2654435761u));
    float lp = 0.0f;
    double mean = 0.0;
    const std::size_t start = (_write - period) & _mask;
    // First pass: raw shape into the line region, low-passed.
    for (std::size_t i = 0; i < period; ++i) {
        const float phase = static_cast<float>(i) / static_cast<float>(period);
        float v = 0.0f;
        switch (std::clamp(_p.ws, 0, 3)) {
        case 0:
            v = phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
            break;
        case 1:
            v = 2.0f * phase - 1.0f;
            break;
        case 2:
            v = _noise.next();
            break;
        default:
            v = phase < 0.5f ? 1.0f : -1.0f;
            break;
        }
        lp += smooth * (v - lp);
        _line[(start + i) & _mask] = lp; // staged; combed below
        mean += lp;
    }
    mean /= static_cast<double>(period);
    // Comb from the end backwards so every tap reads the staged, uncombed value.
    for (std::size_t i = period; i-- > 0;) {
        const float here = _line[(start + i) & _mask] - static_cast<float>(mean);
        const float before =
            i >= pick ? _line[(start + i - pick) & _mask] - static_cast<float>(mean) : 0.0f;
        _line[(start + i) & _mask] = excitationGain * amplitude * (here - before);
    }
    // The comb leaves a little offset; the loop would hold it for the whole note.
    double offset = 0.0;
    for (std::size_t i = 0; i < period; ++i)
        offset += _line[(start + i) & _mask];
    offset /= static_cast<double>(period);
    for (std::size_t i = 0; i < period; ++i)
        _line[(start + i) & _mask] -= static_cast<float>(offset);
    _z1 = _z2 = 0.0f;
    _apIn = _apOut = 0.0f;
}

void PluckedString::noteOff() noexcept {
    if (!_active || _released)
        return;
    _released = true;
    setDecay(releaseSeconds);
    _remaining = std::min(_remaining, static_cast<long>(releaseSeconds * 1.5 * _rate));
}

void PluckedString::process(std::span<float> out) noexcept {
    if (!_active)
        return;
    const float g = _g, mid = 1.0f - 2.0f * _g, eta = _eta, loop = _loopGain;
    for (float& o : out) {
        const float s = _line[(_write - _delay) & _mask];
        const float f = g * s + mid * _z1 + g * _z2;
        _z2 = _z1;
        _z1 = s;
        const float a = eta * f + _apIn - eta * _apOut;
        _apIn = f;
        _apOut = a;
        const float v = loop * a;
        _line[_write] = v;
        _write = (_write + 1) & _mask;
        if (_env < 1.0f)
            _env = std::min(1.0f, _env + _attackStep);
        const float y = v * _env * _level;
        o += _filtered ? _filter.tick(y) : y;
    }
    _remaining -= static_cast<long>(out.size());
    if (_remaining <= 0)
        _active = false;
}

} // namespace velmora::synth
