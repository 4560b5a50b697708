#pragma once

#include <cstdint>

namespace velmora::synth {

// Something the sequence reached, stamped with the output frame at which it is heard.
struct Notification {
    enum class Kind { Trigger, Beat, End, FadeFinished };
    Kind kind = Kind::Beat;
    std::int64_t value = 0;       // trigger number or beat count (sixteenths since the start)
    std::uint64_t frame = 0;      // output frame, counted from the engine's creation
    std::uint64_t generation = 0; // which play() it belongs to
};

} // namespace velmora::synth
