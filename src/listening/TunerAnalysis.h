#pragma once

#include "listening/TunerTunables.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace velmora::listening {

// The tuner's listening state and its pitch analysis, shared by the tuner panel and
// `velmora-tool tuner`: a ring of the last BUF_LEN samples, analysed oldest-first (sample i of
// the analysis is sampleBuffer[(writeIndex + i) & (BUF_LEN - 1)]) by the difference function
// of Amdf.h. Buffers are allocated once, with the object; nothing is allocated per sample or
// per analysis.
class TunerAnalysis {
public:
    // Stores the block's samples in order at the write position, wrapping round.
    void write(std::span<const float> block) noexcept;
    // The pitch found in the last BUF_LEN samples (two decimal places), or nothing.
    std::optional<double> detectPitch() noexcept;
    // The note label for the last BUF_LEN samples, or nothing when no pitch was found or the
    // pitch lies outside the accepted range.
    std::optional<std::string> analyse();
    // Zeros the ring and moves the write position to 0.
    void reset() noexcept;

    const std::array<float, BUF_LEN>& sampleBuffer() const { return _sampleBuffer; }
    std::uint32_t writeIndex() const { return _writeIndex; }

private:
    std::array<float, BUF_LEN> _sampleBuffer{};
    std::uint32_t _writeIndex = 0;
    std::array<float, BUF_LEN> _window{}; // the ring unrolled oldest-first
};

} // namespace velmora::listening
