#include "listening/NoteFollower.h"

#include "listening/FollowTunables.h"
#include "listening/SimdLanes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <utility>

namespace velmora::listening {

namespace {

double hzOf(int key, double reference) {
    return reference * std::pow(2.0, (key - 69) / 12.0);
}

double centsBetween(double hz, double written) {
    return 1200.0 * std::log2(hz / written);
}

bool sharesPitch(const std::vector<double>& a, const std::vector<double>& b) {
    for (const double x : a) {
        for (const double y : b) {
            if (std::abs(centsBetween(x, y)) <= follow::kAcceptCents)
                return true;
        }
    }
    return false;
}

// The period lags, in whole samples, of pitches within kChordSearchCents of hz.
std::pair<int, int> lagsNear(double hz, double rate) {
    const double spread = std::pow(2.0, follow::kChordSearchCents / 1200);
    return {std::max(2, int(std::floor(rate / (hz * spread)))), int(std::ceil(rate * spread / hz))};
}

int samplesOf(std::chrono::milliseconds time, int rate) {
    return std::max(1, int(std::llround(double(time.count()) * rate / 1000.0)));
}

double lowestOf(const std::vector<std::vector<double>>& steps) {
    double lowest = follow::kLowestTrackedHz;
    for (const auto& step : steps) {
        for (const double hz : step)
            lowest = std::min(lowest, hz * 0.9);
    }
    return lowest;
}

// The residual of cancelling one period a, over the frame's energy at both ends, eight
// samples at a time.
VELMORA_LANE_CLONES double singleResidual(const float* x, int window, int a) noexcept {
    Lanes residual{}, power{};
    int n = 0;
    for (; n + kLanes <= window; n += kLanes) {
        Lanes x0, xa;
        std::memcpy(&x0, x + n, sizeof x0);
        std::memcpy(&xa, x + n + a, sizeof xa);
        const Lanes r = x0 - xa;
        residual += r * r;
        power += x0 * x0 + xa * xa;
    }
    double res = 0, pow = 0;
    for (int k = 0; k < kLanes; ++k) {
        res += double(residual[k]);
        pow += double(power[k]);
    }
    for (; n < window; ++n) {
        const double r = double(x[n]) - x[n + a];
        res += r * r;
        pow += double(x[n]) * x[n] + double(x[n + a]) * x[n + a];
    }
    return pow > 0 ? res / pow : 2;
}

std::pair<int, double> bestSingleLag(const float* x, int window, int first, int last) noexcept {
    std::pair<int, double> best{first, 2.0};
    for (int a = first; a <= last; ++a) {
        const double d = singleResidual(x, window, a);
        if (d < best.second)
            best = {a, d};
    }
    return best;
}

// The residual of cancelling two periods a and b at once.
VELMORA_LANE_CLONES double pairResidual(const float* x, int window, int a, int b) noexcept {
    Lanes residual{}, power{};
    int n = 0;
    for (; n + kLanes <= window; n += kLanes) {
        Lanes x0, xa, xb, xab;
        std::memcpy(&x0, x + n, sizeof x0);
        std::memcpy(&xa, x + n + a, sizeof xa);
        std::memcpy(&xb, x + n + b, sizeof xb);
        std::memcpy(&xab, x + n + a + b, sizeof xab);
        const Lanes r = x0 - xa - xb + xab;
        residual += r * r;
        power += x0 * x0 + xa * xa + xb * xb + xab * xab;
    }
    double res = 0, pow = 0;
    for (int k = 0; k < kLanes; ++k) {
        res += double(residual[k]);
        pow += double(power[k]);
    }
    for (; n < window; ++n) {
        const double r = double(x[n]) - x[n + a] - x[n + b] + x[n + a + b];
        res += r * r;
        pow += double(x[n]) * x[n] + double(x[n + a]) * x[n + a] + double(x[n + b]) * x[n + b] +
               double(x[n + a + b]) * x[n + a + b];
    }
    return pow > 0 ? res / pow : 2;
}

} // namespace

NoteFollower::NoteFollower(const std::vector<ExpectedNote>& notes, int rate, double referenceHz)
    : _rate(std::max(1000, rate)), _reference(referenceHz), _tracker(_rate),
      _hop(samplesOf(follow::kHop, _rate)),
      _holdHops(std::max(1, int(follow::kHold.count() / follow::kHop.count()))),
      _carriedHops(std::max(1, int(follow::kCarriedHold.count() / follow::kHop.count()))),
      _freshHops(std::max(1, int(follow::kFreshSound.count() / follow::kHop.count()))),
      _untilHop(_hop), _runCents(std::size_t(std::max(_holdHops, _carriedHops)), 0.0) {
    for (const ExpectedNote& note : notes) {
        const bool joins =
            note.chord != 0 && !_steps.empty() && _steps.back().front().chord == note.chord;
        if (!joins) {
            _steps.emplace_back();
            _stepHz.emplace_back();
        }
        _steps.back().push_back(note);
        _stepHz.back().push_back(hzOf(note.key, _reference));
    }
    _tracker = PitchTracker(_rate, lowestOf(_stepHz));
    double chordLowest = 0;
    for (const auto& step : _stepHz) {
        if (step.size() > 1) {
            const double low = *std::min_element(step.begin(), step.end());
            chordLowest = chordLowest > 0 ? std::min(chordLowest, low) : low;
        }
    }
    if (chordLowest > 0) {
        const int longest = lagsNear(chordLowest, _rate).second;
        const auto size = std::size_t(int(follow::kChordPeriods * longest) + 2 * longest + 2);
        _frame.assign(size, 0.0f);
        _frameRing.assign(size, 0.0f);
    }
    _moves.reserve(8);
    startStep(-1);
}

const std::vector<NoteFollower::Move>& NoteFollower::write(std::span<const float> block) {
    _moves.clear();
    while (!block.empty()) {
        const std::size_t n = std::min(block.size(), std::size_t(_untilHop));
        _tracker.write(block.first(n));
        for (std::size_t i = 0; i < n && !_frameRing.empty(); ++i) {
            _frameRing[_frameAt] = block[i];
            _frameAt = (_frameAt + 1) % _frameRing.size();
        }
        block = block.subspan(n);
        _written += std::int64_t(n);
        _untilHop -= int(n);
        if (_untilHop == 0) {
            _untilHop = _hop;
            readHop();
        }
    }
    return _moves;
}

void NoteFollower::readHop() {
    if (done())
        return;
    bool heard = false; // a pitch within kReadingCents of a note of the step
    double cents = 0;
    bool held = false; // a pitch within the tracker's search of one
    double heldCents = 0;
    double energy = 0;
    const std::vector<double>& step = _stepHz[std::size_t(_current)];
    for (const double written : step) {
        const GuidedReading r = _tracker.readNear(written);
        energy = std::max(energy, r.energy);
        if (!r.holdsNote || !(r.hz > 0) || r.energy < follow::kSilentEnergy)
            continue;
        const double c = centsBetween(r.hz, written);
        if (!held || std::abs(c) < std::abs(heldCents))
            heldCents = c;
        held = true;
        if (std::abs(c) > follow::kReadingCents)
            continue;
        if (!heard || std::abs(c) < std::abs(cents))
            cents = c;
        heard = true;
    }
    if (!heard && step.size() > 1 && !_frame.empty()) {
        // both notes of the double stop at once
        for (std::size_t i = 0; i < _frame.size(); ++i)
            _frame[i] = _frameRing[(_frameAt + i) % _frameRing.size()];
        const auto [low, high] = std::minmax_element(step.begin(), step.end());
        heard = hearsTogether(*low, *high, cents, energy);
    }
    if (heard && (!held || std::abs(cents) <= std::abs(heldCents)))
        heldCents = cents;
    held = held || heard;
    if (newSound(held, heard, heldCents, energy, step.size() == 1)) {
        _carried = false;
        _sinceSound = 0;
        _run = 0;
    }
    _lastHeld = held;
    _lastCents = heldCents;
    ++_sinceSound;
    if (!heard) {
        _run = 0;
        return;
    }
    _runCents[_ringAt] = cents;
    _ringAt = (_ringAt + 1) % _runCents.size();
    ++_run;
    if (_carried && _repeat)
        return;
    // A new sound is judged at first over the short hold, steady; later, or when it is the
    // sound moved past, over the long hold.
    if (!_carried && _sinceSound <= _freshHops) {
        if (_run >= _holdHops && steadyMean(_holdHops) <= follow::kAcceptCents)
            moveOn();
    } else if (_run >= _carriedHops && std::abs(meanOf(_carriedHops)) <= follow::kAcceptCents) {
        moveOn();
    }
}

double NoteFollower::meanOf(int hops) const {
    double sum = 0;
    for (int k = 1; k <= hops; ++k)
        sum += _runCents[(_ringAt + _runCents.size() - std::size_t(k)) % _runCents.size()];
    return sum / hops;
}

double NoteFollower::steadyMean(int hops) const {
    double low = 1e9, high = -1e9;
    for (int k = 1; k <= hops; ++k) {
        const double c =
            _runCents[(_ringAt + _runCents.size() - std::size_t(k)) % _runCents.size()];
        low = std::min(low, c);
        high = std::max(high, c);
    }
    return high - low <= follow::kSteadyCents ? std::abs(meanOf(hops)) : 1e9;
}

bool NoteFollower::newSound(bool held, bool heard, double cents, double energy, bool single) {
    // a new stroke: the level dips and rises again
    _peak = std::max(_peak, energy);
    if (_dipped && heard &&
        (energy > follow::kStrokeRise * _peak || energy > follow::kStrokeRebound * _trough)) {
        _dipped = false;
        _peak = energy;
        return true;
    }
    // a dip: the level falls, or no pitch near the step sounds for a while (silence, noise,
    // another note)
    _unheld = held ? 0 : _unheld + 1;
    if (energy < follow::kStrokeDip * _peak || _unheld >= follow::kBreakHops) {
        _trough = _dipped ? std::min(_trough, energy) : energy;
        _dipped = true;
    }
    if (_carried && _repeat)
        return false;
    // a pitch coming near the note waited for, or (a legato change) leaping toward it
    if (!held)
        return false;
    if (!_lastHeld)
        return true;
    return single && std::abs(cents) < std::abs(_lastCents) &&
           std::abs(cents - _lastCents) > follow::kLeapCents;
}

bool NoteFollower::hearsTogether(double low, double high, double& cents, double& energy) {
    const auto [lowFirst, lowLast] = lagsNear(low, _rate);
    const auto [highFirst, highLast] = lagsNear(high, _rate);
    const int window = int(follow::kChordPeriods * lowLast);
    if (window + lowLast + highLast >= int(_frame.size()))
        return false;
    const float* x = _frame.data();
    double total = 0;
    for (int n = 0; n < window; ++n)
        total += double(x[n]) * x[n];
    energy = std::max(energy, total / window);
    if (total / window < follow::kSilentEnergy)
        return false;
    // each note's period alone, then both together from there, step by step to the least residual
    const auto [a0, oneLow] = bestSingleLag(x, window, lowFirst, lowLast);
    const auto [b0, oneHigh] = bestSingleLag(x, window, highFirst, highLast);
    int a = a0, b = b0;
    double best = pairResidual(x, window, a, b);
    for (int steps = 0; steps < 2 * (lowLast - lowFirst + highLast - highFirst); ++steps) {
        int nextA = a, nextB = b;
        for (int da = -1; da <= 1; ++da) {
            for (int db = -1; db <= 1; ++db) {
                const int ta = a + da, tb = b + db;
                if ((da == 0 && db == 0) || ta < lowFirst || ta > lowLast || tb < highFirst ||
                    tb > highLast)
                    continue;
                const double d = pairResidual(x, window, ta, tb);
                if (d < best) {
                    best = d;
                    nextA = ta;
                    nextB = tb;
                }
            }
        }
        if (nextA == a && nextB == b)
            break;
        a = nextA;
        b = nextB;
    }
    // a least residual at a band's end is a slope toward a period outside it
    if (a == lowFirst || a == lowLast || b == highFirst || b == highLast)
        return false;
    // one tone that either period half cancels is no double stop: both must be needed
    if (!(best < follow::kChordResidual) ||
        !(best < follow::kChordGain * std::min(oneLow, oneHigh)))
        return false;
    // nor is the pair an octave up, which half the lower period cancels as well
    for (int half = a / 2; half <= (a + 1) / 2; ++half) {
        if (half >= 2 && singleResidual(x, window, half) < oneLow + follow::kChordOctaveMargin)
            return false;
    }
    // the lower period between lags, at the vertex of a parabola through its neighbours
    const double before = pairResidual(x, window, a - 1, b);
    const double after = pairResidual(x, window, a + 1, b);
    const double curve = before - 2 * best + after;
    const double offset = curve > 0 ? std::clamp(0.5 * (before - after) / curve, -0.5, 0.5) : 0.0;
    cents = centsBetween(_rate / (a + offset), low);
    return true;
}

void NoteFollower::moveOn() {
    _moves.push_back({_current, _written});
    ++_current;
    _movedAt = _written;
    startStep(_current - 1);
}

void NoteFollower::startStep(int previous) {
    _run = 0;
    _dipped = false;
    _peak = 0;
    _trough = 0;
    _unheld = 0;
    _previous = done() ? -1 : previous;
    _carried = _previous >= 0;
    _sinceSound = _carried ? _freshHops + 1 : 0;
    _lastHeld = true; // the sound moved past counts as near until a reading shows otherwise
    _lastCents = 0;
    _repeat =
        _carried && sharesPitch(_stepHz[std::size_t(_current)], _stepHz[std::size_t(_previous)]);
}

void NoteFollower::restart() {
    _tracker.reset();
    std::fill(_frameRing.begin(), _frameRing.end(), 0.0f);
    _written = 0;
    _movedAt = 0;
    _untilHop = _hop;
    _current = 0;
    _moves.clear();
    startStep(-1);
}

void NoteFollower::jumpTo(int step) {
    // What sounds now is the last step moved past, or the one waited at, played but not heard.
    const int waited = _written > 0 ? _current : int(_steps.size());
    int last = _written > 0 && _current > 0 && _current <= int(_steps.size()) ? _current - 1 : -1;
    _current = std::clamp(step, 0, int(_steps.size()));
    if (!done() && waited < int(_steps.size()) && waited != _current &&
        sharesPitch(_stepHz[std::size_t(_current)], _stepHz[std::size_t(waited)]))
        last = waited;
    _movedAt = _written;
    startStep(last);
}

} // namespace velmora::listening
