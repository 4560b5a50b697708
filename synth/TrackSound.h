#pragma once

#include "synth/Bell.h"
#include "synth/BowedString.h"
#include "synth/PluckedString.h"
#include "synth/SynthTunables.h"
#include "synth/Tick.h"
#include "synth/Voice.h"
#include "synth/WoodBlock.h"

#include <array>
#include <span>

namespace velmora::synth {

class GeneralMidiBank;

// Settings of one track of the playing sequence, as the control side sees them.
struct TrackSettings {
    Voice voice;
    bool mute = false;
    int pitchShift = 0;                           // semitones
    int velocity = config::kMaximumTrackVelocity; // 0 to 128, 128 = full
    bool operator==(const TrackSettings&) const = default;
};

// The sound of one track: its voice, mute, pitch shift and velocity, with two of each of our
// own generators so a note's tail rings on while the next starts, or a MIDI channel of the
// General MIDI bank. A General MIDI program the bank does not hold (yet) plays our fallback
// voice. Built on the control thread; played on the render thread.
class TrackSound {
public:
    TrackSound(double rate, int channel);

    void apply(const TrackSettings& s, GeneralMidiBank* bank) noexcept;
    // A new bank: the next notes play on it when it holds the track's program; a sounding
    // note ends where it started.
    void rebind(GeneralMidiBank* bank) noexcept;
    const TrackSettings& settings() const { return _settings; }
    void noteOn(int key, int volume, GeneralMidiBank* bank) noexcept;
    void noteOff() noexcept;
    // True when the next notes play on the General MIDI bank.
    bool playsOnBank() const noexcept { return _kind == Kind::Midi; }
    // The bank the sounding note plays on, or null.
    const GeneralMidiBank* soundingBank() const noexcept { return _midiBank; }
    // Adds this track's own generators to `out`, and to `send` what goes to the room;
    // `send` and `scratch` are at least as long. True when anything was sent.
    bool process(std::span<float> out, std::span<float> send, std::span<float> scratch) noexcept;

private:
    enum class Kind { Plucked, Bowed, WoodBlock, Tick, Bell, Midi };
    Kind kindOf(const Voice& v, const GeneralMidiBank* bank) const noexcept;
    Generator& generator(Kind kind, int slot) noexcept;
    int midiVolume() const noexcept;
    bool sounding() const noexcept;

    TrackSettings _settings;
    Kind _kind = Kind::Plucked;
    int _channel;                         // MIDI channel for the General MIDI bank
    int _midiKey = -1;                    // sounding key on the channel
    GeneralMidiBank* _midiBank = nullptr; // where it sounds
    Generator* _current = nullptr;
    int _slot = 0;
    float _gain = 1.0f; // follows the target over a few milliseconds
    float _gainStep = 0.0f;
    std::array<PluckedString, config::kVoicesPerTrack> _plucked;
    std::array<BowedString, config::kVoicesPerTrack> _bowed;
    std::array<WoodBlock, config::kVoicesPerTrack> _wood;
    std::array<Tick, config::kVoicesPerTrack> _tick;
    std::array<Bell, config::kVoicesPerTrack> _bell;
};

} // namespace velmora::synth
