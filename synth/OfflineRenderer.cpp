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

namespace {
void put16(std::vector<char>& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}
void put32(std::vector<char>& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xffff));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}
void putText(std::vector<char>& out, const char* text) {
    out.insert(out.end(), text, text + std::char_traits<char>::length(text));
}
} // namespace

bool writeWav(const std::string& path, const std::vector<float>& samples) {
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<char> data;
    data.reserve(44 + bytes);
    putText(data, "RIFF");
    put32(data, 36 + bytes);
    putText(data, "WAVEfmt ");
    put32(data, 16);
    put16(data, 1); // PCM
    put16(data, 1); // mono
    put32(data, static_cast<std::uint32_t>(config::kSampleRate));
    put32(data, static_cast<std::uint32_t>(config::kSampleRate) * 2);
    put16(data, 2);
    put16(data, 16);
    putText(data, "data");
    put32(data, bytes);
    for (float s : samples) {
        const float c = std::clamp(s, -1.0f, 1.0f) * 32767.0f;
        put16(data,
              static_cast<std::uint16_t>(static_cast<std::int16_t>(c < 0 ? c - 0.5f : c + 0.5f)));
    }
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f)
        return false;
    f.write(data.data(), static_cast<std::streamsize>(data.size()));
    return static_cast<bool>(f);
}

} // namespace velmora::synth
