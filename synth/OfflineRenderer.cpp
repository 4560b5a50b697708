#include "synth/OfflineRenderer.h"

#include "synth/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velmora::synth {

OfflineResult renderOffline(Synthesizer& synth, std::shared_ptr<const Sequence> sequence,
                            const OfflineOptions& options) {
    OfflineResult result;
    synth.setTempo(options.tempo);
    synth.play(std::move(sequence));
    if (options.setup)
        options.setup(synth);
    const std::uint64_t start = synth.renderedFrames();
    std::uint64_t endFrame = 0;
    bool ended = false;
    synth.setObserver([&](const Notification& n) {
        Notification relative = n;
        relative.frame -= start;
        result.notifications.push_back(relative);
        if (n.kind == Notification::Kind::End) {
            ended = true;
            endFrame = relative.frame;
        }
        if (options.onNotification)
            options.onNotification(relative, synth);
    });
    const double rate = config::kSampleRate;
    const auto tail = static_cast<std::uint64_t>(
        std::chrono::duration<double>(config::kOfflineTail).count() * rate);
    // Never longer than the limit; a length that is no number renders nothing.
    const double seconds =
        std::min(options.seconds.value_or(options.limitSeconds), options.limitSeconds);
    const auto limit =
        seconds > 0 ? static_cast<std::uint64_t>(std::llround(seconds * rate)) : std::uint64_t(0);
    std::vector<float> block(config::kMaximumBlockFrames);
    if (options.seconds)
        result.samples.reserve(static_cast<std::size_t>(limit));
    std::uint64_t done = 0;
    while (done < limit) {
        std::uint64_t want = limit - done;
        if (!options.seconds && ended)
            want =
                std::min<std::uint64_t>(want, endFrame + tail > done ? endFrame + tail - done : 0);
        if (want == 0)
            break;
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(want, block.size()));
        synth.waitForSoundFont(); // what a live output would hear later is heard at once
        synth.render(std::span<float>(block.data(), n));
        result.samples.insert(result.samples.end(), block.begin(), block.begin() + n);
        done += n;
        synth.deliver(synth.renderedFrames());
    }
    synth.setObserver({});
    synth.stop();
    synth.deliver(synth.renderedFrames());
    result.ended = ended;
    return result;
}

bool writeWav(const std::string& path, const std::vector<float>& samples) {
    WavWriter wav;
    if (!wav.open(path))
        return false;
    wav.write(samples);
    return wav.finish();
}

} // namespace velmora::synth
