#include "listening/TimingScore.h"

#include <limits>

namespace velmora::listening {

TimingScore TimingScore::of(std::span<const double> noteActivity, double threshold) noexcept {
    TimingScore result;
    result.notes = int(noteActivity.size());
    for (const double mean : noteActivity) {
        if (mean > threshold)
            ++result.played;
    }
    result.missed = result.notes - result.played;
    if (result.notes > 0)
        result.score = int(100LL * result.played / result.notes);
    return result;
}

double meanActivity(std::span<const double> levels) noexcept {
    if (levels.empty())
        return std::numeric_limits<double>::quiet_NaN();
    double sum = 0;
    for (const double level : levels)
        sum += level;
    return sum / double(levels.size());
}

} // namespace velmora::listening
