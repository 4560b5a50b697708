#pragma once

#include <array>
#include <span>
#include <vector>

namespace velmora::synth {

// A small room for our bowed voice: the Schroeder-Moorer reverberator as in Jezar's public
// domain Freeverb (eight damped feedback combs in parallel, four allpasses in series), mono.
class RoomReverb {
public:
    void setSampleRate(double rate);
    void reset() noexcept;
    // Replaces `data` with its reverberation (wet only).
    void process(std::span<float> data) noexcept;

private:
    struct Comb {
        std::vector<float> line;
        std::size_t at = 0;
        float store = 0.0f;
    };
    struct Allpass {
        std::vector<float> line;
        std::size_t at = 0;
    };
    std::array<Comb, 8> _combs;
    std::array<Allpass, 4> _allpasses;
};

} // namespace velmora::synth
