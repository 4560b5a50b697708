/*
 * Writes mono 16-bit PCM WAV files. open() puts down a header with zero length, write() appends
 * samples and counts them, and finish() goes back to fill in the real sizes, so the header is
 * right only after finish().
 */
#include "synth/WavWriter.h"

#include "synth/SynthTunables.h"

#include <algorithm>
#include <cstring>

namespace velmora::synth {
namespace {
constexpr std::size_t headerBytes = 44;

// Low byte first, as WAV requires, whatever the host's byte order: 0x1234 becomes 34 12.
void put16(char* out, std::uint16_t v) {
    out[0] = static_cast<char>(v & 0xff);
    out[1] = static_cast<char>(v >> 8);
}
void put32(char* out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xffff));
    put16(out + 2, static_cast<std::uint16_t>(v >> 16));
}

void header(char* out, std::uint32_t bytes) {
    std::memcpy(out, "RIFF", 4);
    // The RIFF size leaves out the first 8 bytes: 44 - 8 = 36, plus the data.
    put32(out + 4, 36 + bytes);
    std::memcpy(out + 8, "WAVEfmt ", 8);
    put32(out + 16, 16);
    put16(out + 20, 1); // PCM
    put16(out + 22, 1); // mono
    put32(out + 24, static_cast<std::uint32_t>(config::kSampleRate));
    put32(out + 28, static_cast<std::uint32_t>(config::kSampleRate) * 2);
    put16(out + 32, 2);
    put16(out + 34, 16);
    std::memcpy(out + 36, "data", 4);
    put32(out + 40, bytes);
}
} // namespace

bool WavWriter::open(const std::string& path) {
    _file.open(path, std::ios::binary | std::ios::trunc);
    _frames = 0;
    char placeholder[headerBytes];
    header(placeholder, 0);
    _file.write(placeholder, headerBytes);
    return static_cast<bool>(_file);
}

void WavWriter::write(std::span<const float> samples) {
    if (!_file.is_open())
        return;
    _bytes.resize(samples.size() * 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The cast cuts toward zero, so half is added away from zero first to round: 0.5 gives
        // 16383.5, then 16384. Full scale is 32767 both ways, so -32768 is not used.
        const float c = std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f;
        put16(_bytes.data() + 2 * i,
              static_cast<std::uint16_t>(static_cast<std::int16_t>(c < 0 ? c - 0.5f : c + 0.5f)));
    }
    _file.write(_bytes.data(), static_cast<std::streamsize>(_bytes.size()));
    _frames += samples.size();
}

bool WavWriter::finish() {
    if (!_file.is_open())
        return false;
    char h[headerBytes];
    header(h, static_cast<std::uint32_t>(_frames * 2));
    _file.seekp(0);
    _file.write(h, headerBytes);
    _file.close();
    // Stream errors stick, so a failed earlier write shows here too.
    return !_file.fail();
}

} // namespace velmora::synth
