#include "synth/MmlCompiler.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace velmora::synth;

namespace {

// Compact view of one event: key (-1 rest), start, length, trigger (-1 none), tie flags.
struct Ev {
    int key;
    std::int64_t start, length;
    std::int64_t trigger = -1;
    bool tieIn = false, tieOut = false;
    bool operator==(const Ev&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Ev& e) {
    return os << "{" << e.key << " @" << e.start << " +" << e.length << " t" << e.trigger
              << (e.tieIn ? " in" : "") << (e.tieOut ? " out" : "") << "}";
}

std::vector<Ev> eventsOf(const SequenceTrack& t) {
    std::vector<Ev> out;
    for (const auto& e : t.events)
        out.push_back({e.key, e.start, e.length, e.trigger.value_or(-1), e.tieIn, e.tieOut});
    return out;
}

std::vector<Ev> compileTrack(const std::string& text) {
    const auto r = compileMml(text);
    EXPECT_TRUE(r.ok()) << text << ": " << (r.ok() ? "" : r.error().message);
    if (!r.ok() || r.sequence()->tracks.empty())
        return {};
    return eventsOf(r.sequence()->tracks[0]);
}

struct TextCase {
    const char* text;
    std::vector<Ev> events;
};

} // namespace

TEST(MmlCompiler, TextsGiveTheirEvents) {
    const std::vector<TextCase> cases = {
        // default octave 5 and quarter length; o4a is MIDI 69
        {"a;", {{81, 0, 480}}},
        {"o4a;", {{69, 0, 480}}},
        {"o4c;", {{60, 0, 480}}},
        // lengths and dots
        {"c1c2c8c16c32c64;",
         {{72, 0, 1920},
          {72, 1920, 960},
          {72, 2880, 240},
          {72, 3120, 120},
          {72, 3240, 60},
          {72, 3300, 30}}},
        {"c4.c4..r8.;", {{72, 0, 720}, {72, 720, 840}, {-1, 1560, 360}}},
        {"c12c12c12c;", {{72, 0, 160}, {72, 160, 160}, {72, 320, 160}, {72, 480, 480}}},
        {"l8cl16.dl2e.;", {{72, 0, 240}, {74, 240, 180}, {76, 420, 1440}}},
        {"c3;", {{72, 0, 640}}},
        // accidentals
        {"c#c+c-d-b#;",
         {{73, 0, 480}, {73, 480, 480}, {71, 960, 480}, {73, 1440, 480}, {84, 1920, 480}}},
        // octave commands with counts
        {"<c>c>2c<3c;", {{84, 0, 480}, {72, 480, 480}, {48, 960, 480}, {84, 1440, 480}}},
        {"o0c o9b;", {{12, 0, 480}, {131, 480, 480}}},
        // ties: same pitch continues, other pitch or rest does nothing
        {"a&a;", {{81, 0, 480, -1, false, true}, {81, 480, 480, -1, true, false}}},
        {"a4&a8&a16;",
         {{81, 0, 480, -1, false, true},
          {81, 480, 240, -1, true, true},
          {81, 720, 120, -1, true, false}}},
        {"a&b;", {{81, 0, 480}, {83, 480, 480}}},
        {"a&r;", {{81, 0, 480}, {-1, 480, 480}}},
        {"a&>a;", {{81, 0, 480}, {69, 480, 480}}},
        // one-shot trigger on the next note or rest only, across octave commands
        {"%e7>ar%e999123r;", {{69, 0, 480, 7}, {-1, 480, 480}, {-1, 960, 480, 999123}}},
        // repeats, nested, default count 2, state carried through the rounds
        {"[c]3;", {{72, 0, 480}, {72, 480, 480}, {72, 960, 480}}},
        {"[c[d]3]2;",
         {{72, 0, 480},
          {74, 480, 480},
          {74, 960, 480},
          {74, 1440, 480},
          {72, 1920, 480},
          {74, 2400, 480},
          {74, 2880, 480},
          {74, 3360, 480}}},
        {"[c]r;", {{72, 0, 480}, {72, 480, 480}, {-1, 960, 480}}},
        {"o3[c<]2c;", {{48, 0, 480}, {60, 480, 480}, {72, 960, 480}}},
        {"[%e1c]2;", {{72, 0, 480, 1}, {72, 480, 480, 1}}},
        // white space is ignored, upper case too
        {" C 8 .\n d ;", {{72, 0, 360}, {74, 360, 480}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(compileTrack(c.text), c.events) << c.text;
}

TEST(MmlCompiler, VolumeIsCarriedOnEachEvent) {
    const auto r = compileMml("cv3dv16e;");
    ASSERT_TRUE(r.ok());
    const auto& ev = r.sequence()->tracks[0].events;
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].volume, 10);
    EXPECT_EQ(ev[1].volume, 3);
    EXPECT_EQ(ev[2].volume, 16);
}

TEST(MmlCompiler, TracksEndWithSemicolonsAndTrailingSpaceIsIgnored) {
    const auto r = compileMml("c;;d;  \n ");
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r.sequence()->tracks.size(), 3u);
    EXPECT_TRUE(r.sequence()->tracks[1].events.empty());
    // the state starts afresh on every track
    const auto s = compileMml("o2l8v1c;c;");
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s.sequence()->tracks[1].events[0].key, 72);
    EXPECT_EQ(s.sequence()->tracks[1].events[0].length, 480);
    EXPECT_EQ(s.sequence()->tracks[1].events[0].volume, 10);
}

TEST(MmlCompiler, LoopPointAndSequenceLength) {
    // the looping metronome track counts only what precedes "$"
    const auto r = compileMml("rc2;v3rl8$[o3cro5ararar];");
    ASSERT_TRUE(r.ok());
    const auto& seq = *r.sequence();
    EXPECT_EQ(seq.lengthTicks(), 480 + 960);
    ASSERT_TRUE(seq.tracks[1].loops());
    EXPECT_EQ(seq.tracks[1].loopTick, 480);
    EXPECT_EQ(*seq.tracks[1].loopEvent, 1u);
    EXPECT_EQ(seq.tracks[1].length, 480 + 2 * 8 * 240); // "[...]" plays twice
    // a longer loop prefix makes the sequence longer
    EXPECT_EQ(compileMml("c;r1$c;").sequence()->lengthTicks(), 1920);
    // a loop with nothing after "$" cannot repeat
    const auto empty = compileMml("l8$[];");
    ASSERT_TRUE(empty.ok());
    EXPECT_FALSE(empty.sequence()->tracks[0].loops());
    EXPECT_EQ(compileMml("").sequence()->lengthTicks(), 0);
}

TEST(MmlCompiler, TheRoutineExampleCompiles) {
    const std::string text = "rrr8%e2e8r;r%e0>a%e1b8r8r;rrr8r8r;rrr8r8r;rr8%e9992r8r;"
                             "%e9990r%e9991r8r8r;rr8r8r;rr8r8r;v3rl8$[o3cro5ararar];";
    const auto r = compileMml(text);
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& seq = *r.sequence();
    ASSERT_EQ(seq.tracks.size(), 9u);
    EXPECT_EQ(seq.lengthTicks(), 480 + 480 + 240 + 240 + 480);
    EXPECT_EQ(eventsOf(seq.tracks[1])[1], (Ev{69, 480, 480, 0}));
    EXPECT_EQ(eventsOf(seq.tracks[1])[2], (Ev{71, 960, 240, 1}));
    EXPECT_EQ(eventsOf(seq.tracks[0])[3], (Ev{76, 1200, 240, 2}));
    EXPECT_EQ(eventsOf(seq.tracks[5])[0], (Ev{-1, 0, 480, 9990}));
}

TEST(MmlCompiler, MetronomeToolPatternsCompile) {
    for (const char* text :
         {"l8$[o3%e0cro5%e1ar%e1ar%e1ar]",
          "l8$[o3%e0cro5%e1ar%e1ar%e1aro3%e0cro3%e0cro5%e1ar%e1ar%e1ar]", "l8$[]"}) {
        const auto r = compileMml(text);
        EXPECT_TRUE(r.ok()) << text;
        EXPECT_EQ(r.sequence()->tracks.size(), 1u) << text;
    }
}

TEST(MmlCompiler, ErrorsNameTrackAndPosition) {
    struct ErrorCase {
        const char* text;
        std::size_t track, position;
        const char* message;
    };
    const std::vector<ErrorCase> cases = {
        {"cdx;", 0, 2, "track 1, character 3: unknown character 'x'"},
        {"c;c0;", 1, 3, "track 2, character 4: length 0"},
        {"c;;l0;", 2, 4, "track 3, character 5: length 0"},
        {"o10c;", 0, 0, "track 1, character 1: octave out of range (0 to 9)"},
        {"o9<c;", 0, 2, "track 1, character 3: octave out of range (0 to 9)"},
        {"o0>c;", 0, 2, "track 1, character 3: octave out of range (0 to 9)"},
        {"[<]9;", 0, 1, "track 1, character 2: octave out of range (0 to 9)"},
        {"c[d;", 0, 1, "track 1, character 2: unclosed bracket"},
        {"c[[d]e;", 0, 1, "track 1, character 2: unclosed bracket"},
        {"cd]e;", 0, 2, "track 1, character 3: unmatched bracket"},
        {"c;[$c];", 1, 3, "track 2, character 4: \"$\" inside brackets"},
        {"c$d$e;", 0, 3, "track 1, character 4: second \"$\" in a track"},
        {"o;", 0, 1, "track 1, character 2: number expected after o"},
        {"v17c;", 0, 0, "track 1, character 1: volume out of range (0 to 16)"},
        {"%ec;", 0, 2, "track 1, character 3: number expected after %e"},
        {"%xc;", 0, 0, "track 1, character 1: unknown command '%'"},
        {"c99999999999999999;", 0, 1, "track 1, character 2: number too large"},
        {"[[[[c]1000]1000]1000]1000;", 0, 4, "track 1, character 5: sequence too long"},
    };
    for (const auto& c : cases) {
        const auto r = compileMml(c.text);
        ASSERT_FALSE(r.ok()) << c.text;
        EXPECT_EQ(r.error().track, c.track) << c.text;
        EXPECT_EQ(r.error().position, c.position) << c.text;
        EXPECT_EQ(r.error().message, c.message) << c.text;
    }
}

TEST(MmlCompiler, EmptyRepeatsOfStateOnlyFinishQuickly) {
    const auto r = compileMml("[v3]1000000000c;[]999999999;");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.sequence()->tracks[0].events.size(), 1u);
}
