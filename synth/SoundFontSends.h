#pragma once

#include <array>
#include <optional>
#include <string>

namespace velmora::synth {

// Which melodic programs (bank 0) of a SoundFont 2 file send to the chorus, read from the
// file's preset and instrument generators and modulators without loading any sample. It errs
// on the side of sending: a program that is missing, or whose zones might add up to a send,
// counts as sending.
class SoundFontSends {
public:
    // No value when the file is not a SoundFont 2 file that can be read.
    static std::optional<SoundFontSends> read(const std::string& path);

    bool chorus(int program) const noexcept;

private:
    std::array<bool, 128> _chorus{};
};

} // namespace velmora::synth
