#include "synth/RoomReverb.h"

#include <algorithm>

namespace velmora::synth {
namespace {
// Delays in frames at 44.1 kHz, scaled for other rates.
constexpr int combTuning[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int allpassTuning[4] = {556, 441, 341, 225};
constexpr float feedback = 0.80f; // room size
constexpr float damping = 0.35f;
constexpr float allpassFeedback = 0.5f;
constexpr float inputGain = 0.015f;
} // namespace

void RoomReverb::setSampleRate(double rate) {
    const double scale = rate / 44100.0;
    for (int i = 0; i < 8; ++i)
        _combs[i].line.assign(static_cast<std::size_t>(combTuning[i] * scale) + 1, 0.0f);
    for (int i = 0; i < 4; ++i)
        _allpasses[i].line.assign(static_cast<std::size_t>(allpassTuning[i] * scale) + 1, 0.0f);
    reset();
}

void RoomReverb::reset() noexcept {
    for (auto& c : _combs) {
        std::fill(c.line.begin(), c.line.end(), 0.0f);
        c.at = 0;
        c.store = 0.0f;
    }
    for (auto& a : _allpasses) {
        std::fill(a.line.begin(), a.line.end(), 0.0f);
        a.at = 0;
    }
}

void RoomReverb::process(std::span<float> data) noexcept {
    for (float& x : data) {
        const float in = x * inputGain;
        float out = 0.0f;
        for (auto& c : _combs) {
            const float y = c.line[c.at];
            c.store = y * (1.0f - damping) + c.store * damping;
            c.line[c.at] = in + c.store * feedback;
            if (++c.at == c.line.size())
                c.at = 0;
            out += y;
        }
        for (auto& a : _allpasses) {
            const float b = a.line[a.at];
            a.line[a.at] = out + b * allpassFeedback;
            if (++a.at == a.line.size())
                a.at = 0;
            out = b - out;
        }
        x = out;
    }
}

} // namespace velmora::synth
