#pragma once

namespace velmora::synth {

// The preset banks and the physical-model plucked string.
enum class Bank {
    Percussion,  // 29: pitched wood block; every other number falls back to it
    Default,     // 12: clean tick; every other number falls back to it
    Bell,        // 11: bell; every other number falls back to it
    GeneralMidi, // programs 0 to 127 counted from 0, through the SoundFont
    PluckedString,
};

// Parameters of the physical-model plucked-string voice and its filter. Ranges: `ar`, `dr`,
// `tl`, `pitch`, `tension` 0 to 127; `ws` 0 to 3; cutoff 0 to 128 (128 leaves the filter
// open); resonance 0 to 127.
struct PluckedParameters {
    int ar = 48;        // attack rate: higher is a sharper, faster attack
    int dr = 48;        // decay rate: higher dies away sooner
    int tl = 0;         // total level: attenuation in 0.75 dB steps
    int pitch = 68;     // fixed pitch (MIDI note) of the pick's place on the string
    int ws = 2;         // wave shape of the pluck: 0 triangle, 1 saw, 2 noise, 3 square
    int tension = 10;   // string tension: higher is brighter and rings with more overtones
    int filterKind = 1; // 1 = low-pass; 0 = no filter
    int cutoff = 128;
    int resonance = 0;

    bool operator==(const PluckedParameters&) const = default;
};

// The voice of a track: a bank and a number in it, or the plucked string with its parameters.
struct Voice {
    Bank bank = Bank::PluckedString;
    int number = 0;
    PluckedParameters plucked;

    static Voice preset(Bank bank, int number) { return Voice{bank, number, {}}; }
    static Voice pluckedString(const PluckedParameters& p) {
        return Voice{Bank::PluckedString, 0, p};
    }
    bool operator==(const Voice&) const = default;
};

} // namespace velmora::synth
