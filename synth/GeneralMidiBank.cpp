#include "synth/GeneralMidiBank.h"

#include <algorithm>
#include <filesystem>
#include <fluidsynth.h>

namespace velmora::synth {
namespace {
void silence(int, const char*, void*) {}
} // namespace

std::unique_ptr<GeneralMidiBank> GeneralMidiBank::open(const std::string& soundFont, double rate) {
    std::error_code ec;
    if (soundFont.empty() || !std::filesystem::is_regular_file(soundFont, ec))
        return nullptr;
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
        fluid_set_log_function(level, silence, nullptr);
    std::unique_ptr<GeneralMidiBank> bank(new GeneralMidiBank);
    bank->_settings = new_fluid_settings();
    if (!bank->_settings)
        return nullptr;
    fluid_settings_setnum(bank->_settings, "synth.sample-rate", rate);
    fluid_settings_setnum(bank->_settings, "synth.gain", config::kSoundFontGain);
    fluid_settings_setint(bank->_settings, "synth.cpu-cores", 1);
    fluid_settings_setint(bank->_settings, "synth.threadsafe-api", 0);
    bank->_synth = new_fluid_synth(bank->_settings);
    if (!bank->_synth)
        return nullptr;
    if (fluid_synth_sfload(bank->_synth, soundFont.c_str(), 1) == FLUID_FAILED)
        return nullptr;
    return bank;
}

GeneralMidiBank::~GeneralMidiBank() {
    if (_synth)
        delete_fluid_synth(_synth);
    if (_settings)
        delete_fluid_settings(_settings);
}

void GeneralMidiBank::setProgram(int channel, int program) noexcept {
    fluid_synth_program_change(_synth, channel, std::clamp(program, 0, 127));
}

void GeneralMidiBank::noteOn(int channel, int key, int velocity) noexcept {
    if (key < 0 || key > 127 || velocity <= 0)
        return;
    fluid_synth_noteon(_synth, channel, key, std::min(velocity, 127));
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
    for (int ch = 0; ch < 16; ++ch)
        fluid_synth_all_notes_off(_synth, ch);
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
