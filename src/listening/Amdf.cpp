#include "listening/Amdf.h"

#include "listening/SimdLanes.h"

#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace velmora::listening {

namespace {

// One dip search over any difference function; the first detection comes at lag 3.
template <class Diff> int searchDip(int window, Diff diff) noexcept {
    double maxDiff = 0, prevDiff = 0, prevDelta = 0;
    for (int lag = 0; lag < window; ++lag) {
        const double d = diff(lag);
        const double delta = prevDiff - d;
        if (delta < 0 && prevDelta > 0 && d < kDipRatio * maxDiff)
            return lag - 1;
        prevDelta = delta;
        prevDiff = d;
        if (d > maxDiff)
            maxDiff = d;
    }
    return 0;
}

using Bits = std::uint32_t __attribute__((vector_size(32)));
constexpr int kChains = 4; // independent sums, so the adds do not wait on each other
static_assert(kWindow % (kLanes * kChains) == 0);
static_assert(kLargestBufLen / 2 % (kLanes * kChains) == 0);

// |x - y| of eight lanes at a and b, added to sum (a macro: vector arguments of functions
// would change with the target).
#define VELMORA_ADD_ABS_DIFF(sum, a, b)                                                            \
    do {                                                                                           \
        Lanes x_, y_;                                                                              \
        std::memcpy(&x_, (a), sizeof x_);                                                          \
        std::memcpy(&y_, (b), sizeof y_);                                                          \
        (sum) += reinterpret_cast<Lanes>(reinterpret_cast<Bits>(x_ - y_) & magnitude);             \
    } while (false)

VELMORA_LANE_CLONES float laneSum(const float* a, const float* b, int window) noexcept {
    const Bits magnitude = Bits{} + 0x7FFFFFFFu;
    Lanes s0{}, s1{}, s2{}, s3{};
    for (int i = 0; i < window; i += kLanes * kChains) {
        VELMORA_ADD_ABS_DIFF(s0, a + i, b + i);
        VELMORA_ADD_ABS_DIFF(s1, a + i + kLanes, b + i + kLanes);
        VELMORA_ADD_ABS_DIFF(s2, a + i + 2 * kLanes, b + i + 2 * kLanes);
        VELMORA_ADD_ABS_DIFF(s3, a + i + 3 * kLanes, b + i + 3 * kLanes);
    }
    const Lanes s = (s0 + s1) + (s2 + s3);
    float total = 0;
    for (int k = 0; k < kLanes; ++k)
        total += s[k];
    return total;
}

#undef VELMORA_ADD_ABS_DIFF

} // namespace

int amdfDipLag(AnalysisWindow x) noexcept {
    const float* data = x.data();
    const int window = int(x.size() / 2);
    assert(window % (kLanes * kChains) == 0);
    return searchDip(window,
                     [data, window](int lag) { return double(laneSum(data, data + lag, window)); });
}

int amdfDipLagExact(AnalysisWindow x) noexcept {
    const float* data = x.data();
    const int window = int(x.size() / 2);
    return searchDip(window, [data, window](int lag) {
        double sum = 0;
        for (int i = 0; i < window; ++i)
            sum += std::fabs(double(data[i]) - double(data[lag + i]));
        return sum;
    });
}

double pitchOfLag(int lag) noexcept {
    return std::round(double(SAMPLE_RATE) / lag * 100.0) / 100.0;
}

} // namespace velmora::listening
