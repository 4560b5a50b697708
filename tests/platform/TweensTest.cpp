/*
 * Runs tweens on a virtual clock and checks the values they write and the callbacks they make.
 * Each test starts tweens through the fixture's Tweens object, moves time on with clock.advance
 * and then reads the target or a captured local, so nothing waits for real time. Callbacks capture
 * locals by reference, which works because they run inside advance while those locals still exist.
 */
#include "platform/Tweens.h"

#include "platform/VirtualClock.h"
#include "platform/display/DisplayObject.h"

#include <QEasingCurve>
#include <QStringList>

#include <gtest/gtest.h>

using namespace velmora;
using namespace std::chrono_literals;

namespace {
// Tweens is built from clock, so clock has to stay declared above it.
struct TweensTest : ::testing::Test {
    VirtualClock clock;
    Tweens tweens{clock};
    DisplayObject object;
    TweenOptions linear() {
        TweenOptions o;
        o.easing = QEasingCurve::Linear;
        return o;
    }
};
} // namespace

TEST_F(TweensTest, AnimatesPropertiesOverTheDurationAndEndsExactly) {
    object.setX(0);
    int updates = 0, completes = 0;
    TweenOptions o = linear();
    o.onUpdate = [&] { ++updates; };
    o.onComplete = [&] {
        ++completes;
        EXPECT_EQ(clock.now(), 250);
    };
    tweens.to(&object, 250ms, {{"x", 100}, {"scaleX", 1, 2}}, o);
    clock.advance(125ms);
    // At 0.4 per ms one 16 ms frame is worth 6.4, hence the tolerance of 7 around the halfway
    // value.
    EXPECT_NEAR(object.x(), 50, 7); // a frame step may lie between
    clock.advance(125ms);
    EXPECT_DOUBLE_EQ(object.x(), 100);
    EXPECT_DOUBLE_EQ(object.scaleX(), 2);
    EXPECT_EQ(completes, 1);
    // Integer division: at least 15 updates.
    EXPECT_GE(updates, 250 / 16);
    EXPECT_FALSE(tweens.isTweening(&object));
}

TEST_F(TweensTest, DelayedTweenStartsFromTheValueAtItsStart) {
    object.setY(10);
    tweens.to(&object, 100ms, {{"y", 20}}, [&] {
        TweenOptions o = linear();
        o.delay = 200ms;
        return o;
    }());
    clock.advance(100ms);
    EXPECT_EQ(object.y(), 10);
    object.setY(0); // moved before the tween starts
    clock.advance(150ms);
    // The start value is taken after the 200 ms delay: half of 0 to 20 is 10, while a start taken
    // at the call would give 15.
    EXPECT_NEAR(object.y(), 10, 2);
    clock.advance(50ms);
    EXPECT_EQ(object.y(), 20);
}

TEST_F(TweensTest, EasingShapesTheCurve) {
    TweenOptions o;
    o.easing = QEasingCurve::InQuad;
    double seen = -1;
    tweens.value(
        &object, 100ms, 0, 100, [&](double v) { seen = v; }, o);
    clock.advance(48ms);
    // InQuad squares the progress, so 0.48 gives about 23 where linear easing would give 48.
    EXPECT_NEAR(seen, 100 * 0.48 * 0.48, 0.5);
    clock.advance(52ms);
    EXPECT_EQ(seen, 100);
}

TEST_F(TweensTest, CompletionsComeInTimeOrder) {
    QStringList log;
    DisplayObject other;
    auto named = [&](const char* name) {
        TweenOptions o = linear();
        o.onComplete = [&log, name] { log << name; };
        return o;
    };
    tweens.to(&object, 300ms, {{"x", 1}}, named("slow"));
    tweens.to(&other, 100ms, {{"x", 1}}, named("fast"));
    tweens.delayedCall(&other, 200ms, [&] { log << "call"; });
    // One long step passes the ends at 100, 200 and 300 ms, so callbacks must run by due time, not
    // by order of creation.
    clock.advance(1000ms);
    EXPECT_EQ(log, QStringList({"fast", "call", "slow"}));
}

TEST_F(TweensTest, KillTweensOfStopsWhereItStandsWithoutCompletion) {
    bool completed = false, called = false;
    TweenOptions o = linear();
    o.onComplete = [&] { completed = true; };
    tweens.to(&object, 100ms, {{"x", 100}}, o);
    tweens.delayedCall(&object, 50ms, [&] { called = true; });
    DisplayObject other;
    tweens.to(&other, 100ms, {{"x", 100}}, linear());
    clock.advance(32ms);
    const double at = object.x();
    // This also drops the delayed call made for the same target; the tween of other runs on to
    // 100.
    tweens.killTweensOf(&object);
    clock.advance(200ms);
    EXPECT_EQ(object.x(), at);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(called);
    EXPECT_EQ(other.x(), 100);
}

TEST_F(TweensTest, NewerTweenTakesThePropertyOver) {
    tweens.to(&object, 900ms, {{"x", 1000}, {"y", 50}}, linear());
    clock.advance(100ms);
    tweens.to(&object, 100ms, {{"x", 0}}, linear());
    // Runs to 1000 ms, past the old tween's end at 900 ms, where it would have left x at 1000.
    clock.advance(900ms);
    EXPECT_EQ(object.x(), 0);  // the old tween no longer writes x
    EXPECT_EQ(object.y(), 50); // but still finishes y
}

TEST_F(TweensTest, DestroyedTargetEndsItsTweens) {
    auto* doomed = new DisplayObject;
    bool completed = false;
    TweenOptions o = linear();
    o.onComplete = [&] { completed = true; };
    tweens.to(doomed, 100ms, {{"x", 5}}, o);
    clock.advance(20ms);
    delete doomed;
    // Goes past the 100 ms end, where a tween still alive would report completion.
    clock.advance(200ms);
    EXPECT_FALSE(completed);
}
