/*
 * Generates repeatable sample vectors, so the pitches and labels expected from them stay fixed.
 * Lengths are cut down to whole samples.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace velmora::testing {

// Test signals at 44 100 Hz.
inline std::vector<float> sine(double hz, double seconds, double amplitude = 0.5) {
    std::vector<float> out(std::size_t(seconds * 44100));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = float(amplitude * std::sin(2 * std::numbers::pi * hz * double(i) / 44100));
    return out;
}

// A band-limited-enough sawtooth with a 5.5 Hz vibrato of the given depth in semitones.
inline std::vector<float> vibratoSaw(double hz, double depth, double seconds) {
    std::vector<float> out(std::size_t(seconds * 44100));
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / 44100;
        // Depth is the swing to either side: 0.5 moves the pitch half a semitone up and down.
        const double f = hz * std::pow(2.0, depth * std::sin(2 * std::numbers::pi * 5.5 * t) / 12);
        // The frequency changes with each sample, so the phase is summed step by step, then
        // wrapped into 0 to 1.
        phase += f / 44100;
        phase -= std::floor(phase);
        out[i] = float(0.4 * (2 * phase - 1));
    }
    return out;
}

// White noise from a fixed seed.
inline std::vector<float> noise(double seconds, double amplitude = 0.3) {
    std::vector<float> out(std::size_t(seconds * 44100));
    std::uint32_t state = 12345;
    for (float& s : out) {
        // The unsigned product wraps at 32 bits by definition, giving the same sequence on each
        // platform.
        state = state * 1664525u + 1013904223u;
        s = float(amplitude * (double(state >> 8) / double(1 << 24) * 2 - 1));
    }
    return out;
}

} // namespace velmora::testing
