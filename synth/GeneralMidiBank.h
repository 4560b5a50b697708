#pragma once

#include "synth/SoundFontSends.h"
#include "synth/SynthConfig.h"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct _fluid_hashtable_t;
struct _fluid_synth_t;

namespace velmora::synth {

// The General MIDI bank: one FluidSynth instance playing a SoundFont, one MIDI channel per
// track. Only the sample data of the programs it holds is read (each is held on a channel of
// its own, so tracks change between them without touching the file). Opened and given its
// programs on the loading thread; once handed over, everything runs on the render thread.
class GeneralMidiBank {
public:
    // Reads the SoundFont's layout but no sample data. Null when it cannot be read;
    // FluidSynth's own messages are silenced.
    static std::unique_ptr<GeneralMidiBank> open(const std::string& soundFont, double rate);
    ~GeneralMidiBank();
    GeneralMidiBank(const GeneralMidiBank&) = delete;
    GeneralMidiBank& operator=(const GeneralMidiBank&) = delete;

    // Reads the sample data of `program` (0 to 127); false when it cannot, or when the bank
    // holds config::pinnedPrograms already. Before the bank is handed over only.
    bool hold(int program);
    // True when `program` was loaded, so a track can play it.
    bool holds(int program) const noexcept;
    const std::vector<int>& programs() const { return _programs; }

    // `program` must be held.
    void setProgram(int channel, int program) noexcept;
    void noteOn(int channel, int key, int velocity) noexcept;
    void noteOff(int channel, int key) noexcept;
    // Channel volume 0 to 127: carries a track's velocity and mute.
    void setVolume(int channel, int volume) noexcept;
    void allNotesOff() noexcept;
    // True while any note or release tail sounds.
    bool sounding() const noexcept;
    // Adds the mono mix of the next out.size() frames to `out`.
    void process(std::span<float> out) noexcept;

private:
    GeneralMidiBank() = default;
    void enableChorusIfSent(int channel, int key) noexcept;

    _fluid_hashtable_t* _settings = nullptr;
    _fluid_synth_t* _synth = nullptr;
    std::vector<int> _programs;
    std::optional<SoundFontSends> _sends;
    bool _chorus = false;
    std::array<float, config::maximumBlockFrames> _left{};
    std::array<float, config::maximumBlockFrames> _right{};
};

} // namespace velmora::synth
