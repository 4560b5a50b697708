#pragma once

#include "synth/SynthTunables.h"

#include <array>
#include <memory>
#include <span>
#include <string>

struct _fluid_hashtable_t;
struct _fluid_synth_t;

namespace velmora::synth {

// The General MIDI bank: one FluidSynth instance playing a SoundFont, one MIDI channel per
// track. Opened on the control thread; everything else runs on the render thread.
class GeneralMidiBank {
public:
    // Null when the SoundFont cannot be read; FluidSynth's own messages are silenced.
    static std::unique_ptr<GeneralMidiBank> open(const std::string& soundFont, double rate);
    ~GeneralMidiBank();
    GeneralMidiBank(const GeneralMidiBank&) = delete;
    GeneralMidiBank& operator=(const GeneralMidiBank&) = delete;

    void setProgram(int channel, int program) noexcept;
    void noteOn(int channel, int key, int velocity) noexcept;
    void noteOff(int channel, int key) noexcept;
    // Channel volume 0 to 127: carries a track's velocity and mute.
    void setVolume(int channel, int volume) noexcept;
    void allNotesOff() noexcept;
    // Adds the mono mix of the next out.size() frames to `out`.
    void process(std::span<float> out) noexcept;

private:
    GeneralMidiBank() = default;
    _fluid_hashtable_t* _settings = nullptr;
    _fluid_synth_t* _synth = nullptr;
    std::array<float, config::kMaximumBlockFrames> _left{};
    std::array<float, config::kMaximumBlockFrames> _right{};
};

} // namespace velmora::synth
