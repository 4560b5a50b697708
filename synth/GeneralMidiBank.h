#pragma once

#include "synth/SoundFontLayout.h"
#include "synth/SynthTunables.h"

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct _fluid_hashtable_t;
struct _fluid_synth_t;

namespace velmora::synth {

// The General MIDI bank: one FluidSynth instance playing a SoundFont, one MIDI channel per
// track, holding a fixed set of programs. FluidSynth is given the file with the preset data of
// those programs only, and reads the sample data of a program as it is selected; each program
// is held on a channel of its own, so tracks change between them without touching the file.
// Opened on the loading thread; once handed over, everything runs on the render thread.
class GeneralMidiBank {
public:
    // Null when the SoundFont cannot be read; FluidSynth's own messages are silenced. Holds
    // at most config::kPinnedPrograms of `programs` (0 to 127).
    static std::unique_ptr<GeneralMidiBank> open(const std::string& soundFont, double rate,
                                                 const std::vector<int>& programs);
    ~GeneralMidiBank();
    GeneralMidiBank(const GeneralMidiBank&) = delete;
    GeneralMidiBank& operator=(const GeneralMidiBank&) = delete;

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
    bool load(const std::string& soundFont, const std::optional<SoundFontLayout>& layout,
              const std::vector<int>& programs);
    bool hold(int program);
    void enableChorusIfSent(int channel, int key) noexcept;

    _fluid_hashtable_t* _settings = nullptr;
    _fluid_synth_t* _synth = nullptr;
    std::unique_ptr<SoundFontPieces> _pieces; // what FluidSynth reads, when not the whole file
    std::vector<int> _programs;
    bool _chorus = false;
    std::array<float, config::kMaximumBlockFrames> _left{};
    std::array<float, config::kMaximumBlockFrames> _right{};
};

} // namespace velmora::synth
