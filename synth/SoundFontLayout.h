#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora::synth {

// A SoundFont file made of pieces: `head` (the RIFF header and the information list), then the
// sample data list as it stands in the file at `path`, then `tail` (the preset data list).
struct SoundFontPieces {
    std::string path;
    std::vector<char> head;
    std::uint64_t sampleListOffset = 0, sampleListBytes = 0; // in the file
    std::vector<char> tail;

    std::uint64_t size() const { return head.size() + sampleListBytes + tail.size(); }
};

// The preset data of a SoundFont 2 file (everything but the sample data), read without any
// sample. It tells which melodic programs (bank 0) send to the chorus, and gives the file with
// the preset data of some programs only, so that a loader of the whole file builds no more
// than those programs need.
class SoundFontLayout {
public:
    // No value when the file is not a SoundFont 2 file that can be read.
    static std::optional<SoundFontLayout> read(const std::string& path);

    // From the preset and instrument generators and modulators, erring on the side of
    // sending: a program that is missing, or whose zones might add up to a send, sends.
    bool sendsToChorus(int program) const noexcept;
    // The file with only the melodic `programs` among its presets, their instruments and their
    // samples' headers (at the sample data's own places); no value when the preset data does
    // not hold together.
    std::optional<SoundFontPieces> only(const std::vector<int>& programs) const;

private:
    struct Chunks {
        std::vector<char> phdr, pbag, pmod, pgen, inst, ibag, imod, igen, shdr;
    };
    std::string _path;
    std::vector<char> _info; // the information list, its header included
    std::uint64_t _sampleListOffset = 0, _sampleListBytes = 0;
    Chunks _chunks;
    std::array<bool, 128> _chorus{};
};

} // namespace velmora::synth
