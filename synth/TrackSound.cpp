/*
 * Plays one track's notes either on its own generators or on a channel of the General MIDI bank.
 * apply() and rebind() settle which of the two the next note uses; noteOn() starts it there and
 * remembers where, so noteOff() ends it in the same place even after a change of bank. process()
 * mixes just the own generators, with a gliding gain; on the bank, mute and velocity go through
 * the channel volume.
 */
#include "synth/TrackSound.h"

#include "synth/GeneralMidiBank.h"

#include <algorithm>
#include <cmath>

namespace velmora::synth {
namespace {

// Programs count from 0: 40 to 44 are the solo strings and tremolo, 48 to 51 the ensembles.
// Between them, 45 to 47 are pizzicato, harp and timpani, which are plucked or struck.
bool isBowedProgram(int p) {
    return (p >= 40 && p <= 44) || (p >= 48 && p <= 51);
}

float targetGain(const TrackSettings& s) {
    return s.mute ? 0.0f
                  : static_cast<float>(std::clamp(s.velocity, 0, config::kMaximumTrackVelocity)) /
                        static_cast<float>(config::kMaximumTrackVelocity);
}

} // namespace

TrackSound::TrackSound(double rate, int channel) : _channel(channel) {
    for (int i = 0; i < config::kVoicesPerTrack; ++i) {
        _plucked[i].setSampleRate(rate);
        _bowed[i].setSampleRate(rate);
        _wood[i].setSampleRate(rate);
        _tick[i].setSampleRate(rate);
        _bell[i].setSampleRate(rate);
    }
    // At 44100 Hz the 5 ms ramp is 220.5 frames, so a step is about 0.0045 and a full mute takes
    // 221 frames.
    _gainStep = static_cast<float>(
        1.0 / (std::chrono::duration<double>(config::kTrackGainRamp).count() * rate));
    _gain = targetGain(_settings);
}

TrackSound::Kind TrackSound::kindOf(const Voice& v, const GeneralMidiBank* bank) const noexcept {
    switch (v.bank) {
    case Bank::Percussion:
        return Kind::WoodBlock;
    case Bank::Default:
        return Kind::Tick;
    case Bank::Bell:
        return Kind::Bell;
    case Bank::GeneralMidi:
        // Midi is chosen only with a bank, a channel and the program loaded, which is why apply()
        // and rebind() use `bank` unchecked once they get Midi.
        if (bank && _channel >= 0 && bank->holds(v.number))
            return Kind::Midi;
        return isBowedProgram(v.number) ? Kind::Bowed : Kind::Plucked;
    case Bank::PluckedString:
        return Kind::Plucked;
    }
    return Kind::Plucked;
}

Generator& TrackSound::generator(Kind kind, int slot) noexcept {
    switch (kind) {
    case Kind::Bowed:
        return _bowed[slot];
    case Kind::WoodBlock:
        return _wood[slot];
    case Kind::Tick:
        return _tick[slot];
    case Kind::Bell:
        return _bell[slot];
    default:
        return _plucked[slot];
    }
}

// MIDI volume and velocity act on the square of the level (40 log10 of the value in dB);
// the square root keeps them as linear in amplitude as our own voices.
int TrackSound::midiVolume() const noexcept {
    // Velocity 32 of 128 is a gain of 0.25; its root 0.5 gives 63.5, rounded to 64.
    return static_cast<int>(std::lround(127.0f * std::sqrt(targetGain(_settings))));
}

void TrackSound::apply(const TrackSettings& s, GeneralMidiBank* bank) noexcept {
    const Kind kind = kindOf(s.voice, bank);
    // Mute and velocity are left out of this test, so changing them lets the note go on.
    if (kind != _kind || !(s.voice == _settings.voice) || s.pitchShift != _settings.pitchShift)
        noteOff(); // a new voice or pitch starts with the next note
    _settings = s;
    _kind = kind;
    if (!sounding())
        _gain = targetGain(s); // no note to glide on

    if (kind == Kind::Midi) {
        bank->setProgram(_channel, s.voice.number);
        bank->setVolume(_channel, midiVolume());
    }
    if (s.voice.bank == Bank::PluckedString || kind == Kind::Plucked) {
        const PluckedParameters p =
            s.voice.bank == Bank::PluckedString ? s.voice.plucked : PluckedParameters{};
        for (auto& g : _plucked)
            g.setParameters(p);
    }
}

// There is no noteOff() here: a sounding note keeps its own _midiBank pointer, so the old bank has
// to outlive that note.
void TrackSound::rebind(GeneralMidiBank* bank) noexcept {
    const Kind kind = kindOf(_settings.voice, bank);
    if (kind == Kind::Midi) {
        bank->setProgram(_channel, _settings.voice.number);
        bank->setVolume(_channel, midiVolume());
    }
    _kind = kind;
}

bool TrackSound::sounding() const noexcept {
    auto any = [](const auto& generators) {
        return std::any_of(generators.begin(), generators.end(),
                           [](const auto& g) { return g.active(); });
    };
    return any(_plucked) || any(_bowed) || any(_wood) || any(_tick) || any(_bell);
}

void TrackSound::noteOn(int key, int volume, GeneralMidiBank* bank) noexcept {
    noteOff();
    const int shifted = key + _settings.pitchShift;
    const float level = static_cast<float>(std::clamp(volume, 0, config::kMaximumVolume)) /
                        static_cast<float>(config::kMaximumVolume);
    if (level <= 0.0f)
        return;
    if (_kind == Kind::Midi) {
        _midiKey = shifted;
        _midiBank = bank;
        bank->noteOn(_channel, shifted, static_cast<int>(std::lround(127.0f * std::sqrt(level))));
        return;
    }
    // A muted track adds nothing of its own voices: their notes are not run at all.
    if (_gain == 0.0f && targetGain(_settings) == 0.0f)
        return;
    // Two slots alternate, so the last note's tail rings in one while this note uses the other; a
    // third note takes over the first slot. Key 69 is 440 Hz and key 81 is 880 Hz.
    _slot = (_slot + 1) % config::kVoicesPerTrack;
    _current = &generator(_kind, _slot);
    _current->noteOn(440.0 * std::exp2((shifted - 69) / 12.0), level);
}

void TrackSound::noteOff() noexcept {
    if (_midiKey >= 0 && _midiBank)
        _midiBank->noteOff(_channel, _midiKey);
    _midiKey = -1;
    _midiBank = nullptr;
    if (_current)
        _current->noteOff();
    // The released generator's tail is still rendered, as process() goes by active() and not by
    // _current.
    _current = nullptr;
}

bool TrackSound::process(std::span<float> out, std::span<float> send,
                         std::span<float> scratch) noexcept {
    const float target = targetGain(_settings);
    bool any = false;
    auto buffer = scratch.first(out.size());
    auto run = [&](auto& generators) {
        for (auto& g : generators)
            if (g.active()) {
                if (!any)
                    std::fill(buffer.begin(), buffer.end(), 0.0f);
                any = true;
                g.process(buffer);
            }
    };
    run(_plucked);
    run(_bowed);
    run(_wood);
    run(_tick);
    run(_bell);
    if (!any) {
        // With nothing to hear the gain jumps to the target, so the next note starts at the right
        // level.
        _gain = target;
        return false;
    }
    const float room = _kind == Kind::Bowed ? config::kBowedRoomSend : 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // min and max end the glide exactly on the target instead of letting it step back and
        // forth around it.
        if (_gain < target)
            _gain = std::min(target, _gain + _gainStep);
        else if (_gain > target)
            _gain = std::max(target, _gain - _gainStep);
        out[i] += buffer[i] * _gain;
        send[i] += buffer[i] * _gain * room;
    }
    return room > 0.0f;
}

} // namespace velmora::synth
