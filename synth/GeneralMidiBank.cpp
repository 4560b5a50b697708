#include "synth/GeneralMidiBank.h"

#include "synth/SoundFontPiecesFile.h"

#include <algorithm>
#include <filesystem>
#include <fluidsynth.h>

namespace velmora::synth {
namespace {
void silence(int, const char*, void*) {}

// Channels beyond the sixteen the tracks use, each holding one program's samples; never the
// percussion channel of their group of sixteen.
int pinChannel(std::size_t index) {
    const int channel = config::kTrackChannels + static_cast<int>(index);
    return channel % config::kTrackChannels >= config::kPercussionChannel ? channel + 1 : channel;
}
} // namespace

std::unique_ptr<GeneralMidiBank> GeneralMidiBank::open(const std::string& soundFont, double rate,
                                                       const std::vector<int>& programs) {
    std::error_code ec;
    if (soundFont.empty() || !std::filesystem::is_regular_file(soundFont, ec))
        return nullptr;
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
        fluid_set_log_function(level, silence, nullptr);
    const std::optional<SoundFontLayout> layout = SoundFontLayout::read(soundFont);
    std::unique_ptr<GeneralMidiBank> bank(new GeneralMidiBank);
    bank->_settings = new_fluid_settings();
    if (!bank->_settings)
        return nullptr;
    fluid_settings_setnum(bank->_settings, "synth.sample-rate", rate);
    fluid_settings_setnum(bank->_settings, "synth.gain", config::kSoundFontGain);
    fluid_settings_setint(bank->_settings, "synth.cpu-cores", 1);
    fluid_settings_setint(bank->_settings, "synth.threadsafe-api", 0);
    fluid_settings_setint(bank->_settings, "synth.midi-channels", 2 * config::kTrackChannels);
    // Sample data is read per program as it is selected, not the whole file at once.
    fluid_settings_setint(bank->_settings, "synth.dynamic-sample-loading", 1);
    // The chorus unit runs only when a program sends to it: its output is silence otherwise.
    bank->_chorus = !layout || std::any_of(programs.begin(), programs.end(),
                                           [&](int p) { return layout->sendsToChorus(p); });
    fluid_settings_setint(bank->_settings, "synth.chorus.active", bank->_chorus ? 1 : 0);
    bank->_synth = new_fluid_synth(bank->_settings);
    if (!bank->_synth || !bank->load(soundFont, layout, programs))
        return nullptr;
    for (int program : programs)
        bank->hold(program);
    return bank;
}

// Gives FluidSynth the file with the preset data of `programs` only when it can be made, the
// whole file otherwise. No program is selected on any channel yet, so no sample is read.
bool GeneralMidiBank::load(const std::string& soundFont,
                           const std::optional<SoundFontLayout>& layout,
                           const std::vector<int>& programs) {
    if (layout)
        if (auto pieces = layout->only(programs)) {
            _pieces = std::make_unique<SoundFontPieces>(std::move(*pieces));
            if (fluid_sfloader_t* loader = SoundFontPiecesFile::loader(_settings)) {
                fluid_synth_add_sfloader(_synth, loader);
                const std::string name = SoundFontPiecesFile::registerPieces(_pieces.get());
                if (fluid_synth_sfload(_synth, name.c_str(), 0) != FLUID_FAILED)
                    return true;
            }
        }
    return fluid_synth_sfload(_synth, soundFont.c_str(), 0) != FLUID_FAILED;
}

bool GeneralMidiBank::hold(int program) {
    const int p = std::clamp(program, 0, 127);
    if (holds(p))
        return true;
    if (_programs.size() >= config::kPinnedPrograms ||
        fluid_synth_program_change(_synth, pinChannel(_programs.size()), p) != FLUID_OK)
        return false;
    _programs.push_back(p);
    return true;
}

GeneralMidiBank::~GeneralMidiBank() {
    if (_synth)
        delete_fluid_synth(_synth);
    if (_settings)
        delete_fluid_settings(_settings);
    if (_pieces)
        SoundFontPiecesFile::forget(_pieces.get());
}

bool GeneralMidiBank::holds(int program) const noexcept {
    const int p = std::clamp(program, 0, 127);
    return std::find(_programs.begin(), _programs.end(), p) != _programs.end();
}

void GeneralMidiBank::setProgram(int channel, int program) noexcept {
    if (holds(program))
        fluid_synth_program_change(_synth, channel, std::clamp(program, 0, 127));
}

void GeneralMidiBank::noteOn(int channel, int key, int velocity) noexcept {
    if (key < 0 || key > 127 || velocity <= 0)
        return;
    fluid_synth_noteon(_synth, channel, key, std::min(velocity, 127));
    if (!_chorus)
        enableChorusIfSent(channel, key);
}

// A voice sending to the chorus although the file's generators said none would (a safety
// net): the unit's output was silence until now, so it starts before that voice is rendered.
void GeneralMidiBank::enableChorusIfSent(int channel, int key) noexcept {
    std::array<fluid_voice_t*, config::kChorusCheckVoices> voices{};
    fluid_synth_get_voicelist(_synth, voices.data(), static_cast<int>(voices.size()), -1);
    for (fluid_voice_t* v : voices) {
        if (!v)
            break;
        if (fluid_voice_get_channel(v) == channel && fluid_voice_get_key(v) == key &&
            fluid_voice_gen_get(v, GEN_CHORUSSEND) > 0.0f) {
            fluid_synth_chorus_on(_synth, -1, 1);
            _chorus = true;
            return;
        }
    }
}

void GeneralMidiBank::noteOff(int channel, int key) noexcept {
    if (key < 0 || key > 127)
        return;
    fluid_synth_noteoff(_synth, channel, key);
}

void GeneralMidiBank::setVolume(int channel, int volume) noexcept {
    fluid_synth_cc(_synth, channel, 7, std::clamp(volume, 0, 127));
}

void GeneralMidiBank::allNotesOff() noexcept {
    for (int ch = 0; ch < config::kTrackChannels; ++ch)
        fluid_synth_all_notes_off(_synth, ch);
}

bool GeneralMidiBank::sounding() const noexcept {
    return fluid_synth_get_active_voice_count(_synth) > 0;
}

void GeneralMidiBank::process(std::span<float> out) noexcept {
    std::size_t done = 0;
    while (done < out.size()) {
        const std::size_t n = std::min(out.size() - done, _left.size());
        fluid_synth_write_float(_synth, static_cast<int>(n), _left.data(), 0, 1, _right.data(), 0,
                                1);
        for (std::size_t i = 0; i < n; ++i)
            out[done + i] += 0.5f * (_left[i] + _right[i]);
        done += n;
    }
}

} // namespace velmora::synth
