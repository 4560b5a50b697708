#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A routine-like piece: 300 notes over the four strings of a violin, quarters and eighths,
// laid out as the player lays out its sequence (a string track per string with a leading
// quarter rest, a shadow track per string a quarter ahead, a looping metronome track).
struct RoutineNote {
    int key;     // MIDI note
    int string;  // 0 to 3
    int divisor; // 4 or 8
};

inline std::vector<RoutineNote> routineNotes() {
    std::vector<RoutineNote> notes;
    const int open[4] = {76, 69, 62, 55}; // E5 A4 D4 G3
    std::uint32_t s = 12345;
    for (int i = 0; i < 300; ++i) {
        s = s * 1664525u + 1013904223u;
        const int string = static_cast<int>((s >> 8) % 4);
        const int finger = static_cast<int>((s >> 12) % 8);
        notes.push_back({open[string] + finger, string, (s >> 20) % 3 == 0 ? 8 : 4});
    }
    return notes;
}

inline std::string routineText(const std::vector<RoutineNote>& notes) {
    std::string strings[4], shadows[4];
    int octave[4] = {5, 5, 5, 5};
    for (auto& t : strings)
        t = "r";
    static const char* names[12] = {"c",  "c#", "d",  "d#", "e",  "f",
                                    "f#", "g",  "g#", "a",  "a#", "b"};
    for (std::size_t k = 0; k < notes.size(); ++k) {
        const auto& n = notes[k];
        const std::string len = n.divisor == 4 ? "" : std::to_string(n.divisor);
        for (int i = 0; i < 4; ++i) {
            if (i == n.string) {
                const int target = n.key / 12 - 1;
                std::string shift;
                if (target != octave[i]) {
                    shift = target > octave[i] ? "<" : ">";
                    if (std::abs(target - octave[i]) > 1)
                        shift += std::to_string(std::abs(target - octave[i]));
                    octave[i] = target;
                }
                strings[i] += "%e" + std::to_string(k) + shift + names[n.key % 12] + len;
                shadows[i] += "%e999" + std::to_string(k) + "r" + len;
            } else {
                strings[i] += "r" + len;
                shadows[i] += "r" + len;
            }
        }
    }
    std::string text;
    for (auto& t : strings)
        text += t + ";";
    for (auto& t : shadows)
        text += t + ";";
    return text + "v3rl8$[o3cro5ararar];";
}

// The same notes as a type-0 standard MIDI file at 120 bpm (480 ticks a quarter), all on
// channel 0 with `program`, velocity as the synthesizer gives the sequence's volume 10 of 16.
inline std::vector<std::uint8_t> routineMidi(const std::vector<RoutineNote>& notes, int program) {
    std::vector<std::uint8_t> track;
    auto varLen = [&](std::uint32_t v) {
        std::uint8_t bytes[5];
        int n = 0;
        bytes[n++] = v & 0x7f;
        while (v >>= 7)
            bytes[n++] = 0x80 | (v & 0x7f);
        while (n--)
            track.push_back(bytes[n]);
    };
    auto event = [&](std::uint32_t delta, std::initializer_list<std::uint8_t> bytes) {
        varLen(delta);
        track.insert(track.end(), bytes);
    };
    event(0, {0xff, 0x51, 0x03, 0x07, 0xa1, 0x20}); // 500 000 us a quarter
    event(0, {0xc0, static_cast<std::uint8_t>(program)});
    const std::uint8_t velocity = 100; // 127 x sqrt(10 / 16)
    std::uint32_t pending = 480;       // the leading quarter rest
    for (const auto& n : notes) {
        const std::uint32_t len = 1920 / n.divisor;
        event(pending, {0x90, static_cast<std::uint8_t>(n.key), velocity});
        event(len, {0x80, static_cast<std::uint8_t>(n.key), 0});
        pending = 0;
    }
    event(0, {0xff, 0x2f, 0x00});
    std::vector<std::uint8_t> file = {'M', 'T', 'h', 'd',  0,    0,   0,   6,   0,
                                      0,   0,   1,   0x01, 0xe0, 'M', 'T', 'r', 'k'};
    const auto size = static_cast<std::uint32_t>(track.size());
    for (int shift : {24, 16, 8, 0})
        file.push_back(static_cast<std::uint8_t>(size >> shift));
    file.insert(file.end(), track.begin(), track.end());
    return file;
}
