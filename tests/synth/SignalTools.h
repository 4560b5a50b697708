#pragma once

#include <cmath>
#include <complex>
#include <numbers>
#include <span>
#include <vector>

// Frequency of the strongest partial near `guess` Hz: the peak of the Hann-windowed spectrum
// found by golden-section search, exact to far below a cent for a steady tone.
inline double peakFrequency(std::span<const float> x, double guess, double rate = 44100.0) {
    const std::size_t n = x.size();
    std::vector<double> w(n);
    for (std::size_t i = 0; i < n; ++i)
        w[i] = x[i] * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / (n - 1)));
    auto power = [&](double f) {
        std::complex<double> acc = 0, rot = std::polar(1.0, -2 * std::numbers::pi * f / rate),
                             z = 1;
        for (std::size_t i = 0; i < n; ++i) {
            acc += w[i] * z;
            z *= rot;
        }
        return std::norm(acc);
    };
    // coarse scan of +-3 % in steps of a tenth of the window's resolution
    const double step = rate / n / 10.0;
    double best = guess, bestPower = -1;
    for (double f = guess * 0.97; f <= guess * 1.03; f += step)
        if (const double p = power(f); p > bestPower) {
            bestPower = p;
            best = f;
        }
    double a = best - step, b = best + step;
    const double g = (std::sqrt(5.0) - 1) / 2;
    for (int i = 0; i < 60; ++i) {
        const double c = b - g * (b - a), d = a + g * (b - a);
        (power(c) > power(d) ? b : a) = (power(c) > power(d) ? d : c);
    }
    return 0.5 * (a + b);
}

inline double cents(double f, double reference) {
    return 1200.0 * std::log2(f / reference);
}

inline double rms(std::span<const float> x) {
    double s = 0;
    for (float v : x)
        s += double(v) * v;
    return x.empty() ? 0.0 : std::sqrt(s / x.size());
}

// High-frequency energy relative to all, from the first difference (a crude brightness).
inline double brightness(std::span<const float> x) {
    double hi = 0, all = 0;
    for (std::size_t i = 1; i < x.size(); ++i) {
        const double d = x[i] - x[i - 1];
        hi += d * d;
        all += double(x[i]) * x[i];
    }
    return all > 0 ? hi / all : 0.0;
}
