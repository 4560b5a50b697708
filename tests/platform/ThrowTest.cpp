// The animation facility's inertia throw: its path and its run on the tweens.
#include "platform/Throw.h"

#include "platform/VirtualClock.h"
#include "platform/display/DisplayObject.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace velmora::testing {
namespace {

using namespace std::chrono_literals;

// The lesson selector's figures, within the range given.
ThrowOptions options(double velocity, double low, double high) {
    ThrowOptions o;
    o.velocity = velocity;
    o.resistance = 300;
    o.low = low;
    o.high = high;
    o.minDuration = 300ms;
    o.maxDuration = 10s;
    o.overshoot = 200ms;
    return o;
}

constexpr double kStep = 0.0001; // s, for sampling a path

TEST(ThrowPath, MovesNaturallyAndEndsWithinItsLimitsInTheAllowedTime) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        double start, velocity, low, high;
        double end;
        int ms; // its duration
    };
    const Case cases[] = {
        {"at rest", 50, 0, 0, 100, 50, 300},
        {"a gentle throw: 0.5 s, a fifth of v x T", 50, -150, 0, 100, 35, 500},
        {"a throw of 1200 px/s: 4 s", 0, -1200, -2000, 0, -960, 4000},
        {"fast towards the top end", 50, 3000, 0, 100, 100, 300},
        {"fast towards the bottom end", 50, -3000, 0, 100, 0, 300},
        {"reaching the end late in the throw", 0, -1500, -400, 0, -400, 501},
        {"from past the top, at rest", 140, 0, 0, 100, 100, 300},
        {"from past the top, still outwards", 140, 500, 0, 100, 100, 300},
        {"from past the bottom, inwards gently", -30, 100, 0, 100, 0, 300},
        {"from past the bottom, thrown across to the top end", -30, 800, 0, 100, 100, 349},
        {"from past the top, thrown back in: runs on", 120, -900, -1000, 100, -420, 3000},
        {"thrown back in, inside within 0.2 s", 140, -300, 0, 100, 80, 1000},
        {"thrown back in, too slowly to be inside in 0.2 s", 150, -300, 0, 100, 100, 300},
        {"thrown back in with no room: settles", 140, -900, 95, 95, 95, 300},
        {"no room at all", 95, -800, 95, 95, 95, 300},
        {"limits given the other way round", 50, -3000, 100, 0, 0, 300},
        {"very fast within a long range: 10 s at most", 0, -90000, -1e9, 0, -180000, 10000},
        {"a velocity that is not a number", 20, nan, 0, 100, 20, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ThrowOptions o = options(c.velocity, c.low, c.high);
        const ThrowPath path(c.start, o);
        const double low = std::min(c.low, c.high), high = std::max(c.low, c.high);
        EXPECT_EQ(path.duration().count(), c.ms);
        EXPECT_NEAR(path.end(), c.end, 1e-6);
        EXPECT_DOUBLE_EQ(path.at(0), c.start);
        EXPECT_DOUBLE_EQ(path.at(path.seconds()), path.end());

        // It leaves at the throw's velocity.
        const double v = std::isfinite(c.velocity) ? c.velocity : 0;
        EXPECT_NEAR((path.at(kStep) - path.at(0)) / kStep, v, std::abs(v) * 0.01 + 1);

        // No jumps, past a limit for at most the overshoot, and it comes to rest.
        const double beyond = c.start - std::clamp(c.start, low, high);
        const double fastest = std::abs(v) + 1.5 * std::abs(beyond) / 0.2;
        double outside = 0, before = path.at(0);
        for (double t = kStep; t <= path.seconds(); t += kStep) {
            const double x = path.at(t);
            ASSERT_LE(std::abs(x - before), fastest * kStep * 1.001 + 1e-9) << "at " << t;
            if (x < low - 1e-9 || x > high + 1e-9)
                outside += kStep;
            before = x;
        }
        EXPECT_LE(outside, 0.2 + kStep);
        const double last = path.at(path.seconds()) - path.at(path.seconds() - 0.001);
        EXPECT_LE(std::abs(last) / 0.001, 0.02 * fastest + 1e-9);
    }
}

TEST(ThrowPath, FollowsTheFreeThrowUpToTheLimitThenSwingsPastIt) {
    const ThrowPath free(0, options(-1500, -1e9, 0));
    const ThrowPath limited(0, options(-1500, -400, 0));
    double t = 0;
    for (; limited.at(t) > -400; t += 0.001)
        EXPECT_DOUBLE_EQ(limited.at(t), free.at(t)) << "at " << t;
    EXPECT_NEAR(t, 0.30, 0.01); // where the free throw passes -400
    double furthest = 0;
    for (; t < limited.seconds(); t += 0.001)
        furthest = std::min(furthest, limited.at(t));
    EXPECT_LT(furthest, -400 - 5); // a visible swing
    EXPECT_GT(furthest, -400 - 100);
}

TEST(ThrowPath, WithoutOvershootTimeItNeverPassesALimit) {
    ThrowOptions o = options(4000, 0, 100);
    o.overshoot = 0ms;
    const ThrowPath path(50, o);
    for (double t = 0; t <= path.seconds(); t += 0.001)
        ASSERT_LE(path.at(t), 100.0) << "at " << t;
    EXPECT_DOUBLE_EQ(path.end(), 100);
}

// --- on the tweens, frame by frame --------------------------------------------------------

struct ThrowRunTest : ::testing::Test {
    VirtualClock clock;
    Tweens tweens{clock};
    std::unique_ptr<DisplayObject> target = std::make_unique<DisplayObject>();
    std::vector<std::pair<std::int64_t, double>> frames;
    int completions = 0;

    TweenId run(double start, const ThrowOptions& o) {
        return throwValue(
            tweens, target.get(), start, o,
            [this](double y) { frames.emplace_back(clock.now(), y); }, [this] { ++completions; });
    }
};

TEST_F(ThrowRunTest, EveryFrameIsOnThePathAndTheLastIsItsEnd) {
    const ThrowOptions o = options(-1200, -2000, 0);
    const ThrowPath path(0, o);
    run(0, o);
    clock.advance(1s);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(completions, 0);
    // About 60 frames a second, each on the path.
    EXPECT_GE(frames.size(), 60u);
    EXPECT_LE(frames.size(), 64u);
    for (const auto& [time, y] : frames)
        EXPECT_NEAR(y, path.at(time / 1000.0), 1e-9) << "at " << time;
    clock.advance(3s);
    EXPECT_EQ(frames.back().first, 4000);
    EXPECT_DOUBLE_EQ(frames.back().second, -960);
    EXPECT_EQ(completions, 1);
    const std::size_t count = frames.size();
    clock.advance(1s);
    EXPECT_EQ(frames.size(), count);
}

TEST_F(ThrowRunTest, KilledWithItsTargetsTweensItStopsWhereItStands) {
    run(0, options(-1200, -2000, 0));
    clock.advance(500ms);
    const double at = frames.back().second;
    tweens.killTweensOf(target.get());
    clock.advance(5s);
    EXPECT_DOUBLE_EQ(frames.back().second, at);
    EXPECT_EQ(completions, 0);
}

TEST_F(ThrowRunTest, EndsSilentlyWhenItsTargetIsDestroyed) {
    run(0, options(-1200, -2000, 0));
    clock.advance(100ms);
    const std::size_t count = frames.size();
    target.reset();
    clock.advance(5s);
    EXPECT_EQ(frames.size(), count);
    EXPECT_EQ(completions, 0);
}

} // namespace
} // namespace velmora::testing
