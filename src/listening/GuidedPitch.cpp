#include "listening/GuidedPitch.h"

#include "listening/AssessTunables.h"
#include "listening/SimdLanes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace velmora::listening {

namespace {

// sum_{j < n} a_j b_j, eight lanes at a time (two chains, so the adds overlap).
VELMORA_LANE_CLONES double dot(const float* a, const float* b, int n) noexcept {
    Lanes s0{}, s1{};
    int j = 0;
    for (; j + 2 * kLanes <= n; j += 2 * kLanes) {
        Lanes a0, b0, a1, b1;
        std::memcpy(&a0, a + j, sizeof a0);
        std::memcpy(&b0, b + j, sizeof b0);
        std::memcpy(&a1, a + j + kLanes, sizeof a1);
        std::memcpy(&b1, b + j + kLanes, sizeof b1);
        s0 += a0 * b0;
        s1 += a1 * b1;
    }
    const Lanes s = s0 + s1;
    double total = 0;
    for (int k = 0; k < kLanes; ++k)
        total += double(s[k]);
    for (; j < n; ++j)
        total += double(a[j]) * double(b[j]);
    return total;
}

double energyOf(const float* x, int n) noexcept {
    return dot(x, x, n);
}

// d' at every lag of [low, high] into out (out[lag - low]); e0 is the energy of x[0, window).
void differences(const float* x, int window, int low, int high, double e0, double* out) noexcept {
    double eLag = energyOf(x + low, window);
    for (int lag = low; lag <= high; ++lag) {
        const double r = dot(x, x + lag, window);
        const double norm = e0 + eLag;
        out[lag - low] = norm > 0 ? std::clamp(1.0 - 2.0 * r / norm, 0.0, 2.0) : 2.0;
        const double leaving = x[lag];
        const double entering = x[lag + window];
        eLag += entering * entering - leaving * leaving;
        if (eLag < 0)
            eLag = 0;
    }
}

// The fractional offset (-0.5 to 0.5) of a parabola's vertex through three values.
double vertexOffset(double before, double at, double after) noexcept {
    const double curve = before - 2 * at + after;
    if (!(curve > 0))
        return 0;
    return std::clamp(0.5 * (before - after) / curve, -0.5, 0.5);
}

constexpr int kMostLags = 4096;

} // namespace

LagBand lagBand(double rate, double hz, double cents) noexcept {
    const double spread = std::exp2(cents / 1200.0);
    LagBand band;
    band.low = std::max(2, int(std::floor(rate / (hz * spread))));
    band.high = std::max(band.low, int(std::ceil(rate / hz * spread)));
    band.high = std::min(band.high, band.low + kMostLags - 3);
    return band;
}

PitchDip deepestDip(std::span<const float> x, int window, LagBand band) noexcept {
    PitchDip dip;
    const int low = std::max(1, band.low - 1);
    const int high = band.high + 1;
    if (window <= 0 || int(x.size()) < window + high + 1 || high - low + 1 > kMostLags)
        return dip;
    double d[kMostLags];
    const double e0 = energyOf(x.data(), window);
    if (!(e0 > 0))
        return dip;
    differences(x.data(), window, low, high, e0, d);
    int best = band.low;
    for (int lag = band.low; lag <= band.high; ++lag) {
        if (d[lag - low] < d[best - low])
            best = lag;
    }
    const double before = d[best - 1 - low];
    const double at = d[best - low];
    const double after = d[best + 1 - low];
    dip.interior = before >= at && after >= at && best > band.low && best < band.high;
    const double offset = dip.interior ? vertexOffset(before, at, after) : 0.0;
    dip.lag = best + offset;
    const double curve = before - 2 * at + after;
    dip.depth = std::max(0.0, at - 0.25 * (before - after) * offset * (curve > 0 ? 1 : 0));
    return dip;
}

int windowFor(double rate, double hz) noexcept {
    const double shortest = rate * double(kShortestWindow.count()) / 1e6;
    return int(std::ceil(std::max(shortest, kPeriodsPerWindow * rate / hz)));
}

int spanFor(double rate, double hz) noexcept {
    return windowFor(rate, hz) + lagBand(rate, hz, kSearchCents).high + 2;
}

GuidedReading readGuided(std::span<const float> x, double rate, double expectedHz) noexcept {
    GuidedReading reading;
    const int window = windowFor(rate, expectedHz);
    if (int(x.size()) < spanFor(rate, expectedHz))
        return reading;
    reading.energy = energyOf(x.data(), window) / window;
    const PitchDip dip = deepestDip(x, window, lagBand(rate, expectedHz, kSearchCents));
    if (!(dip.lag > 0))
        return reading;
    reading.hz = rate / dip.lag;
    reading.depth = dip.depth;
    reading.dip = dip.interior;
    reading.holdsNote = dip.interior && dip.depth < kPeriodicThreshold;
    // A pitch an octave or a twelfth up is periodic at this lag too: the shorter period wins.
    for (const double above : {2.0, 3.0}) {
        if (!reading.holdsNote)
            break;
        const PitchDip higher =
            deepestDip(x, window, lagBand(rate, expectedHz * above, kSearchCents));
        if (higher.interior && higher.depth < kPeriodicThreshold &&
            higher.depth < dip.depth + kHigherPeriodMargin)
            reading.holdsNote = false;
    }
    return reading;
}

GuidedReading readFree(std::span<const float> x, int window, double rate, double lowHz,
                       double highHz) noexcept {
    GuidedReading reading;
    const int low = std::max(2, int(std::floor(rate / highHz)));
    const int high = int(std::ceil(rate / lowHz));
    if (window <= 0 || int(x.size()) < window + high + 2 || high - low + 3 > kMostLags)
        return reading;
    const double e0 = energyOf(x.data(), window);
    reading.energy = e0 / window;
    if (!(e0 > 0))
        return reading;
    double d[kMostLags];
    const int first = low - 1;
    differences(x.data(), window, first, high + 1, e0, d);
    auto at = [&](int lag) { return d[lag - first]; };
    int best = low;
    for (int lag = low; lag <= high; ++lag) {
        if (at(lag) < kPeriodicThreshold) {
            best = lag;
            while (best < high && at(best + 1) < at(best))
                ++best;
            break;
        }
        if (at(lag) < at(best))
            best = lag;
    }
    const bool interior =
        best > low && best < high && at(best - 1) >= at(best) && at(best + 1) >= at(best);
    const double offset = interior ? vertexOffset(at(best - 1), at(best), at(best + 1)) : 0.0;
    reading.hz = rate / (best + offset);
    reading.depth = at(best);
    reading.dip = interior;
    reading.holdsNote = interior && reading.depth < kPeriodicThreshold;
    return reading;
}

} // namespace velmora::listening
