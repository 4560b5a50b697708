#include "synth/OfflineRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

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
    const double rate = config::sampleRate;
    const auto tail = static_cast<std::uint64_t>(
        std::chrono::duration<double>(config::offlineTail).count() * rate);
    const auto limit = static_cast<std::uint64_t>(
        std::llround(options.seconds.value_or(options.limitSeconds) * rate));
    std::vector<float> block(config::maximumBlockFrames);
    std::uint64_t done = 0;
    while (done < limit) {
        std::uint64_t want = limit - done;
        if (!options.seconds && ended)
            want =
                std::min<std::uint64_t>(want, endFrame + tail > done ? endFrame + tail - done : 0);
        if (want == 0)
            break;
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(want, block.size()));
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

namespace {
void put16(std::ofstream& f, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    f.write(b, 2);
}
void put32(std::ofstream& f, std::uint32_t v) {
    put16(f, static_cast<std::uint16_t>(v & 0xffff));
    put16(f, static_cast<std::uint16_t>(v >> 16));
}
} // namespace

bool writeWav(const std::string& path, const std::vector<float>& samples) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f)
        return false;
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    f.write("RIFF", 4);
    put32(f, 36 + bytes);
    f.write("WAVEfmt ", 8);
    put32(f, 16);
    put16(f, 1); // PCM
    put16(f, 1); // mono
    put32(f, static_cast<std::uint32_t>(config::sampleRate));
    put32(f, static_cast<std::uint32_t>(config::sampleRate) * 2);
    put16(f, 2);
    put16(f, 16);
    f.write("data", 4);
    put32(f, bytes);
    for (float s : samples) {
        const float c = std::clamp(s, -1.0f, 1.0f);
        put16(f, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c * 32767.0f))));
    }
    return static_cast<bool>(f);
}

} // namespace velmora::synth
