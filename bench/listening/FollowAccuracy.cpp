// The wait mode's follower on synthesised takes with known truth, fed 10 ms blocks as the
// microphone feeds them:
//   build/bench/listening/follow_accuracy [TAKES [FIRST_SEED]]
// prints the share of notes moved past within 100 ms of their onset (a note missed is
// counted and the follower set on past it, so one miss costs one note), the delay's median
// and 95th percentile, the share of takes with a note left out that wait at it (at the take's
// end, or at the onset of a later note of its pitch; a miss before it is set on past as
// before), and the follower's work per block: the processor time of the bench's thread in
// each write (other programs' time on the core left out), each block's least over three runs
// of the same take (the follower does the same work each time; what else the core did in one
// run is left out), and one run's times, wall clock as well.
#include "SyntheticTake.h"
#include "TakeScenario.h"
#include "listening/NoteFollower.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

using namespace velmora;

namespace {

constexpr double kWithin = 0.100;
constexpr int kTimingRuns = 3;

struct Tally {
    int notes = 0, inTime = 0, early = 0, missed = 0;
    int leftOutTakes = 0, waited = 0, sharedPitch = 0;
    std::vector<double> delays;
    std::vector<double> blockSeconds; // the thread's processor time
    std::vector<double> wallSeconds;
    std::vector<double> leastSeconds; // each block's least processor time over the runs

    double percentile(std::vector<double> v, double p) const {
        if (v.empty())
            return 0;
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, std::size_t(p * double(v.size())))];
    }
};

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// The index of the step that holds each expected note.
std::vector<int> stepsOfNotes(const listening::NoteFollower& f, std::size_t notes) {
    std::vector<int> of(notes, 0);
    for (std::size_t s = 0; s < f.steps().size(); ++s) {
        for (const listening::ExpectedNote& e : f.steps()[s])
            of[std::size_t(e.note)] = int(s);
    }
    return of;
}

// Feeds the take in 10 ms blocks, timing each write; the follower is set on past a step before
// resyncBefore it has not moved past 100 ms after the step's onset.
void follow(const bench::TakeScenario& s, const std::vector<float>& take, int resyncBefore,
            Tally& tally, listening::NoteFollower& f, bool verbose,
            std::size_t until = std::size_t(-1)) {
    const std::vector<int> stepOf = stepsOfNotes(f, s.expected.size());
    std::vector<double> onsetOfStep(f.steps().size(), -1);
    for (std::size_t i = 0; i < s.expected.size(); ++i) {
        if (s.truth[i].played)
            onsetOfStep[std::size_t(stepOf[i])] = s.truth[i].onset;
    }
    const int rate = s.sound.rate;
    const std::size_t block = std::size_t(rate / 100);
    int checked = 0; // the next step to judge missed or not
    const std::size_t end = std::min(until, take.size());
    for (std::size_t at = 0; at < end; at += block) {
        const std::size_t n = std::min(block, end - at);
        const auto start = std::chrono::steady_clock::now();
        const double startCpu = threadSeconds();
        const std::vector<listening::NoteFollower::Move>& moves =
            f.write(std::span<const float>(take.data() + at, n));
        tally.blockSeconds.push_back(threadSeconds() - startCpu);
        tally.wallSeconds.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        for (const listening::NoteFollower::Move& m : moves) {
            const double onset = onsetOfStep[std::size_t(m.step)];
            if (m.step >= resyncBefore || onset < 0)
                continue;
            const double delay = double(m.atSample) / rate - onset;
            ++tally.notes;
            tally.delays.push_back(delay);
            if (delay < 0)
                ++tally.early;
            else if (delay <= kWithin)
                ++tally.inTime;
            if (verbose && (delay < 0 || delay > kWithin)) {
                const int note = f.steps()[std::size_t(m.step)].front().note;
                std::printf("  step %d (key %d, key before %d) moved %+.0f ms after its onset\n",
                            m.step, s.expected[std::size_t(note)].key,
                            note > 0 ? s.expected[std::size_t(note - 1)].key : 0, delay * 1000);
            }
            checked = std::max(checked, m.step + 1);
        }
        const double now = double(at + n) / rate;
        while (checked < std::min(resyncBefore, int(f.steps().size())) &&
               onsetOfStep[std::size_t(checked)] >= 0 &&
               onsetOfStep[std::size_t(checked)] + kWithin < now) {
            if (f.current() <= checked) {
                ++tally.notes;
                ++tally.missed;
                if (verbose) {
                    const int note = f.steps()[std::size_t(checked)].front().note;
                    const bench::NoteTruth& t = s.truth[std::size_t(note)];
                    std::printf("  step %d (key %d, %.0f ms, %+.0f c, legato %d, vibrato %.0f c, "
                                "key before %d) missed at %.3f s\n",
                                checked, s.expected[std::size_t(note)].key,
                                1000 * s.expected[std::size_t(note)].length, t.cents, int(t.legato),
                                t.vibratoCents,
                                note > 0 ? s.expected[std::size_t(note - 1)].key : 0, t.onset);
                }
                f.jumpTo(checked + 1);
            }
            ++checked;
        }
    }
}

// Follows one take: every note judged, or (a take with a note left out) the wait at the first
// note left out.
void followTake(const bench::TakeScenario& s, const std::vector<float>& take, bool leftOut,
                Tally& tally, bool verbose) {
    listening::NoteFollower f(s.expected, s.sound.rate);
    if (!leftOut) {
        follow(s, take, int(f.steps().size()), tally, f, verbose);
        return;
    }
    const auto gap = std::find_if(s.truth.begin(), s.truth.end(),
                                  [](const bench::NoteTruth& t) { return !t.played; });
    if (gap == s.truth.end())
        return;
    const auto missing = std::size_t(gap - s.truth.begin());
    // Judged where the take ends, or where a later note of the same pitch is played
    // (one left out too does not count).
    const auto again = std::find_if(s.expected.begin() + std::ptrdiff_t(missing) + 1,
                                    s.expected.end(), [&](const listening::ExpectedNote& e) {
                                        return e.key == s.expected[missing].key &&
                                               s.truth[std::size_t(e.note)].played;
                                    });
    std::size_t until = take.size();
    if (again != s.expected.end()) {
        ++tally.sharedPitch;
        until = std::size_t(s.truth[std::size_t(again - s.expected.begin())].onset * s.sound.rate);
    }
    // set on past any miss before the left-out note: only the wait at it is judged
    follow(s, take, int(missing), tally, f, false, until);
    ++tally.leftOutTakes;
    const bool waits = f.current() == int(missing);
    tally.waited += waits;
    if (verbose && !waits)
        std::printf("  left out note %zu (key %d, before %d, after %d), but waits at %d "
                    "(judged at %.3f s)\n",
                    missing, s.expected[missing].key, missing > 0 ? s.expected[missing - 1].key : 0,
                    missing + 1 < s.expected.size() ? s.expected[missing + 1].key : 0, f.current(),
                    double(until) / s.sound.rate);
}

double share(int good, int all) {
    return all > 0 ? 100.0 * good / all : 100.0;
}

} // namespace

int main(int argc, char** argv) {
    const int takes = argc > 1 ? std::atoi(argv[1]) : 40;
    const std::uint32_t first = argc > 2 ? std::uint32_t(std::atoi(argv[2])) : 1;
    const bool verbose = std::getenv("VERBOSE") != nullptr;
    Tally single, chords, leftOut;
    double audio = 0;
    for (int k = 0; k < takes; ++k) {
        const std::uint32_t seed = first + std::uint32_t(k);
        for (const int kind : {0, 1, 2}) {
            bench::ScenarioFaults faults;
            faults.clicks = false; // the wait mode plays nothing
            faults.leftOutShare = kind == 2 ? 0.06 : 0.0;
            faults.doubleStopShare = kind == 1 ? 0.25 : 0.0;
            const bench::TakeScenario s = bench::makeScenario(seed, faults);
            const std::vector<float> take = testing::synthesiseTake(s.played, s.sound);
            audio += double(take.size()) / s.sound.rate;
            Tally& tally = kind == 0 ? single : kind == 1 ? chords : leftOut;
            if (verbose)
                std::printf("take %u%s\n", seed,
                            kind == 1   ? " (double stops)"
                            : kind == 2 ? " (left out)"
                                        : "");
            // The take followed kTimingRuns times, the same work each time: the shares come
            // from the first run, each block's work is its least time over the runs.
            std::vector<double> least;
            for (int run = 0; run < kTimingRuns; ++run) {
                Tally scratch;
                Tally& t = run == 0 ? tally : scratch;
                const std::size_t from = t.blockSeconds.size();
                followTake(s, take, kind == 2, t, verbose && run == 0);
                if (run == 0)
                    least.assign(t.blockSeconds.begin() + std::ptrdiff_t(from),
                                 t.blockSeconds.end());
                for (std::size_t i = 0; i < least.size() && from + i < t.blockSeconds.size(); ++i)
                    least[i] = std::min(least[i], t.blockSeconds[from + i]);
            }
            tally.leastSeconds.insert(tally.leastSeconds.end(), least.begin(), least.end());
        }
    }
    for (const Tally* t : {&single, &chords}) {
        std::printf("%s: %d notes; moved on within 100 ms %.1f %%, early %d, missed %d; delay "
                    "median %.0f ms, 95th percentile %.0f ms\n",
                    t == &single ? "single notes" : "with double stops", t->notes,
                    share(t->inTime, t->notes), t->early, t->missed,
                    1000 * t->percentile(t->delays, 0.5), 1000 * t->percentile(t->delays, 0.95));
    }
    std::printf("left out: %d takes; waits at the left-out note %.1f %% (in %d of them judged "
                "at the onset of a later note of its pitch)\n",
                leftOut.leftOutTakes, share(leftOut.waited, leftOut.leftOutTakes),
                leftOut.sharedPitch);
    std::vector<double> all = single.blockSeconds;
    all.insert(all.end(), chords.blockSeconds.begin(), chords.blockSeconds.end());
    all.insert(all.end(), leftOut.blockSeconds.begin(), leftOut.blockSeconds.end());
    std::vector<double> least = single.leastSeconds;
    least.insert(least.end(), chords.leastSeconds.begin(), chords.leastSeconds.end());
    least.insert(least.end(), leftOut.leastSeconds.begin(), leftOut.leastSeconds.end());
    std::vector<double> wall = single.wallSeconds;
    wall.insert(wall.end(), chords.wallSeconds.begin(), chords.wallSeconds.end());
    wall.insert(wall.end(), leftOut.wallSeconds.begin(), leftOut.wallSeconds.end());
    double sum = 0, leastSum = 0;
    for (const double b : all)
        sum += b;
    for (const double b : least)
        leastSum += b;
    std::printf("work per 10 ms block (processor time, each block's least of %d runs): mean "
                "%.4f ms, 99th percentile %.4f ms, most %.4f ms (%zu blocks, %.0f s of audio)\n",
                kTimingRuns, least.empty() ? 0.0 : 1000 * leastSum / double(least.size()),
                1000 * single.percentile(least, 0.99), 1000 * single.percentile(least, 1.0),
                least.size(), audio);
    std::printf("one run's block times: processor time mean %.4f ms, 99.99th percentile %.4f ms, "
                "most %.4f ms; wall clock 99th percentile %.4f ms, most %.4f ms\n",
                all.empty() ? 0.0 : 1000 * sum / double(all.size()),
                1000 * single.percentile(all, 0.9999), 1000 * single.percentile(all, 1.0),
                1000 * single.percentile(wall, 0.99), 1000 * single.percentile(wall, 1.0));
    return 0;
}
