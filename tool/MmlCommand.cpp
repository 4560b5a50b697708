// velmora-tool mml: raw MML rendered offline to a WAV file, optionally with its notifications.
#include "synth/OfflineRenderer.h"
#include "synth/Synthesizer.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace {

using namespace velmora::synth;

int usage(const char* problem) {
    std::fprintf(stderr,
                 "velmora-tool mml: %s\nusage: velmora-tool mml (--text MML | --file F) [--bpm N] "
                 "[--seconds S] --wav OUT.wav [--events]\n",
                 problem);
    return 2;
}

std::optional<double> positiveNumber(std::string_view text) {
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !(v > 0))
        return std::nullopt;
    return v;
}

const char* eventName(Notification::Kind kind) {
    switch (kind) {
    case Notification::Kind::Trigger:
        return "TRIGGER";
    case Notification::Kind::Beat:
        return "BEAT";
    case Notification::Kind::End:
        return "END";
    case Notification::Kind::FadeFinished:
        return "FADE_FINISHED";
    }
    return "";
}

} // namespace

int runMmlCommand(int argc, char** argv) {
    std::optional<std::string> text, file, wav;
    double bpm = 120;
    std::optional<double> seconds;
    bool events = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--events") {
            events = true;
        } else if (arg == "--text" && hasValue) {
            text = argv[++i];
        } else if (arg == "--file" && hasValue) {
            file = argv[++i];
        } else if (arg == "--wav" && hasValue) {
            wav = argv[++i];
        } else if (arg == "--bpm" && hasValue) {
            const auto v = positiveNumber(argv[++i]);
            if (!v)
                return usage("--bpm needs a number above 0");
            bpm = *v;
        } else if (arg == "--seconds" && hasValue) {
            seconds = positiveNumber(argv[++i]);
            if (!seconds)
                return usage("--seconds needs a number above 0");
        } else {
            return usage(("unknown or incomplete argument " + std::string(arg)).c_str());
        }
    }
    if (text.has_value() == file.has_value())
        return usage("give exactly one of --text and --file");
    if (!wav)
        return usage("--wav is required");
    if (file) {
        std::ifstream in(*file, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "velmora-tool mml: cannot read %s\n", file->c_str());
            return 1;
        }
        std::ostringstream all;
        all << in.rdbuf();
        text = all.str();
    }
    const auto compiled = Synthesizer::compile(*text);
    if (!compiled) {
        std::fprintf(stderr, "%s\n", compiled.error().message.c_str());
        return 1;
    }
    if (compiled.sequence()->loops() && !seconds) {
        std::fprintf(stderr, "velmora-tool mml: a track loops; give --seconds\n");
        return 2;
    }
    Synthesizer synth;
    OfflineOptions options;
    options.tempo = bpm;
    options.seconds = seconds;
    const auto result = renderOffline(synth, compiled.sequence(), options);
    if (!writeWav(*wav, result.samples)) {
        std::fprintf(stderr, "velmora-tool mml: cannot write %s\n", wav->c_str());
        return 1;
    }
    if (events)
        for (const auto& n : result.notifications) {
            const double t = static_cast<double>(n.frame) / config::kSampleRate;
            const char* name = eventName(n.kind);
            if (n.kind == Notification::Kind::Trigger)
                std::printf("{\"t\": %.6f, \"event\": \"%s\", \"number\": %lld}\n", t, name,
                            static_cast<long long>(n.value));
            else if (n.kind == Notification::Kind::Beat)
                std::printf("{\"t\": %.6f, \"event\": \"%s\", \"count\": %lld}\n", t, name,
                            static_cast<long long>(n.value));
            else
                std::printf("{\"t\": %.6f, \"event\": \"%s\"}\n", t, name);
        }
    return 0;
}
