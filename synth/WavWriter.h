#pragma once

#include <cstdint>
#include <fstream>
#include <span>
#include <string>
#include <vector>

namespace velmora::synth {

// Writes mono 16-bit PCM WAV at 44 100 Hz as the audio comes, so a long render needs no
// buffer of its own; the header's sizes are filled in by finish().
class WavWriter {
public:
    // False when the file cannot be created.
    bool open(const std::string& path);
    void write(std::span<const float> samples);
    // False when anything could not be written (or the file was never open).
    bool finish();

private:
    std::ofstream _file;
    std::vector<char> _bytes;
    std::uint64_t _frames = 0;
};

} // namespace velmora::synth
