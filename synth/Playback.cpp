#include "synth/Playback.h"

#include "synth/SynthTunables.h"

namespace velmora::synth {

Playback::Playback(std::shared_ptr<const Sequence> s, double rate, std::uint64_t gen)
    : sequence(std::move(s)), generation(gen) {
    sequencer.setSampleRate(rate);
    const std::size_t count = sequence ? sequence->tracks.size() : 0;
    tracks.reserve(count);
    int channel = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (channel == config::kPercussionChannel)
            ++channel;
        // Tracks beyond the fifteen melodic channels play our own fallback voices.
        tracks.push_back(std::make_unique<TrackSound>(rate, channel < 16 ? channel : -1));
        ++channel;
    }
    sequencer.start(sequence);
}

} // namespace velmora::synth
