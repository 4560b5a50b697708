/*
 * Answers a routine request at once, inside the caller's own call, and turns play into a logged
 * call with fresh per-track state.
 */
#include "PlayerFakes.h"

#include "events/AppEvent.h"

namespace velmora::test {

void FakeContent::loadRoutine(const EventData& data) {
    loads.push_back(data);
    if (stage)
        stage->dispatchEvent(AppEvent(AppEvent::ROUTINE_LOADED, data));
}

void FakeSynth::play(std::shared_ptr<const synth::Sequence> sequence) {
    calls.push_back(sequence ? "play" : "play nothing");
    if (http)
        requestsAtPlay = int(http->requests().size());
    // A null sequence gives zero tracks, which empties the per-track lists.
    const std::size_t n = sequence ? sequence->tracks.size() : 0;
    voices.assign(n, synth::Voice{});
    mutes.assign(n, false);
    pitchShifts.assign(n, 0);
    velocities.assign(n, 128);
    playing = sequence != nullptr;
}

} // namespace velmora::test
