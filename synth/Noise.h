#pragma once

#include <cstdint>

namespace velmora::synth {

// Deterministic white noise (a 32-bit linear congruential generator), -1 to 1.
class Noise {
public:
    explicit Noise(std::uint32_t seed = 0x1234567u) : _state(seed) {}
    void seed(std::uint32_t s) { _state = s; }
    float next() noexcept {
        _state = _state * 1664525u + 1013904223u;
        return static_cast<float>(static_cast<std::int32_t>(_state)) * (1.0f / 2147483648.0f);
    }

private:
    std::uint32_t _state;
};

} // namespace velmora::synth
