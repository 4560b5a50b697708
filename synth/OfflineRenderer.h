#pragma once

#include "synth/Notification.h"
#include "synth/Synthesizer.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velmora::synth {

// Audio and notifications of an offline render; notification frames count from its start.
struct OfflineResult {
    std::vector<float> samples; // mono, 44 100 Hz
    std::vector<Notification> notifications;
    bool ended = false; // the sequence reached its end
};

struct OfflineOptions {
    double tempo = config::kDefaultTempo;
    // Render this long, at most `limitSeconds`; without it, until the end plus a short tail (a
    // looping sequence then stops at `limitSeconds`).
    std::optional<double> seconds;
    double limitSeconds = 3600.0;
    // Called right after play(), to set the voices and mutes of the tracks.
    std::function<void(Synthesizer&)> setup;
    // Called with each notification as it is delivered, frame relative to the start; may
    // change the synthesizer (for example set the tempo).
    std::function<void(const Notification&, Synthesizer&)> onNotification;
};

// Renders `sequence` as fast as the machine allows on `synth`, deterministically: the same
// sequence and options give the same samples.
OfflineResult renderOffline(Synthesizer& synth, std::shared_ptr<const Sequence> sequence,
                            const OfflineOptions& options = {});

// Writes mono 16-bit PCM WAV at 44 100 Hz; false when the file cannot be written.
bool writeWav(const std::string& path, const std::vector<float>& samples);

} // namespace velmora::synth
