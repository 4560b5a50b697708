#pragma once

#include "synth/Sequence.h"
#include "synth/Sequencer.h"
#include "synth/TrackSound.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace velmora::synth {

// Everything one play() needs on the render thread, built beforehand on the control thread
// so the render thread never allocates: the sequence, its sequencer and a sound per track.
struct Playback {
    Playback(std::shared_ptr<const Sequence> s, double rate, std::uint64_t gen);

    std::shared_ptr<const Sequence> sequence;
    Sequencer sequencer;
    std::vector<std::unique_ptr<TrackSound>> tracks;
    std::uint64_t generation;
};

} // namespace velmora::synth
