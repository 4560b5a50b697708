// The wait mode's follower on synthesised takes with known truth: it moves on soon after the
// right note starts (steady, with vibrato, legato, off pitch), waits for a new stroke on a
// repeated note, and never moves for a wrong note, silence, noise or a note left out.
#include "listening/NoteFollower.h"

#include "SyntheticTake.h"

#include <gtest/gtest.h>
#include <vector>

namespace velmora::testing {
namespace {

using listening::ExpectedNote;
using listening::NoteFollower;

std::vector<ExpectedNote> routine(const std::vector<int>& keys) {
    std::vector<ExpectedNote> notes;
    for (std::size_t i = 0; i < keys.size(); ++i)
        notes.push_back(ExpectedNote{int(i), keys[i], 0.5 * double(i), 0.5, 0});
    return notes;
}

// The follower fed the take in blocks of `block` samples; the time of each move, seconds.
std::vector<double> follow(NoteFollower& follower, const std::vector<float>& take, int rate,
                           std::size_t block = 512) {
    std::vector<double> moves;
    for (std::size_t at = 0; at < take.size(); at += block) {
        const std::size_t n = std::min(block, take.size() - at);
        for (const NoteFollower::Move& m :
             follower.write(std::span<const float>(take.data() + at, n)))
            moves.push_back(double(m.atSample) / rate);
    }
    return moves;
}

// Each note detached, starting at the given times, 0.6 s long.
std::vector<PlayedNote> played(const std::vector<int>& keys, const std::vector<double>& starts,
                               double cents = 0, double vibratoCents = 0, bool legato = false) {
    std::vector<PlayedNote> notes;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        PlayedNote p;
        p.start = starts[i];
        p.length = legato && i + 1 < keys.size() ? starts[i + 1] - starts[i] : 0.6;
        p.hz = keyHz(keys[i], i % 2 ? -cents : cents);
        p.vibratoHz = vibratoCents > 0 ? 5.5 : 0;
        p.vibratoCents = vibratoCents;
        p.legato = legato && i > 0;
        notes.push_back(p);
    }
    return notes;
}

TEST(NoteFollower, MovesOnSoonAfterEachRightNoteStarts) {
    struct Case {
        const char* name;
        double cents;
        double vibrato;
        bool legato;
    };
    const Case cases[] = {{"steady", 0, 0, false},
                          {"off pitch", 40, 0, false},
                          {"vibrato", 0, 30, false},
                          {"legato", 0, 0, true},
                          {"legato, vibrato, off", 30, 25, true}};
    const std::vector<int> keys = {55, 62, 69, 76, 67, 74, 81, 64};
    std::vector<double> starts;
    for (std::size_t i = 0; i < keys.size(); ++i)
        starts.push_back(0.3 + 0.9 * double(i));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TakeSound sound;
        sound.seconds = starts.back() + 1.0;
        const auto take = synthesiseTake(played(keys, starts, c.cents, c.vibrato, c.legato), sound);
        NoteFollower follower(routine(keys), sound.rate);
        const std::vector<double> moves = follow(follower, take, sound.rate);
        ASSERT_EQ(moves.size(), keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            EXPECT_GT(moves[i], starts[i]) << "note " << i;
            EXPECT_LT(moves[i], starts[i] + 0.1) << "note " << i;
        }
        EXPECT_TRUE(follower.done());
    }
}

TEST(NoteFollower, ARepeatedNoteNeedsANewStroke) {
    const std::vector<int> keys = {69, 69, 71};
    TakeSound sound;
    sound.seconds = 3.0;
    // one long stroke on A4, then a new stroke on it (as loud, or far quieter than the first
    // one's peak), then B4
    for (const double level : {0.25, 0.08}) {
        SCOPED_TRACE(level);
        std::vector<PlayedNote> notes = played({69, 69, 71}, {0.3, 1.4, 2.2});
        notes[0].length = 1.0;
        notes[0].level = 0.3;
        notes[1].level = level;
        const auto take = synthesiseTake(notes, sound);
        NoteFollower follower(routine(keys), sound.rate);
        const std::vector<double> moves = follow(follower, take, sound.rate);
        ASSERT_EQ(moves.size(), 3u);
        EXPECT_LT(moves[0], 0.4);
        EXPECT_GT(moves[1], 1.4); // not while the first stroke rings on
        EXPECT_LT(moves[1], 1.5);
        EXPECT_GT(moves[2], 2.2);
    }

    // one stroke held through both: it waits at the repeat
    NoteFollower held(routine(keys), sound.rate);
    std::vector<PlayedNote> one = played({69}, {0.3});
    one[0].length = 2.5;
    EXPECT_EQ(follow(held, synthesiseTake(one, sound), sound.rate).size(), 1u);
    EXPECT_EQ(held.current(), 1);
}

TEST(NoteFollower, NeverMovesForAWrongNoteSilenceOrNoise) {
    const std::vector<int> keys = {69, 71};
    struct Case {
        const char* name;
        std::vector<PlayedNote> notes;
        double roomNoiseDb;
    };
    const Case cases[] = {
        {"a semitone sharp", played({70}, {0.3}), -25},
        {"a semitone flat", played({68}, {0.3}), -25},
        {"an octave up", played({81}, {0.3}), -25},
        {"a fifth up", played({76}, {0.3}), -25},
        {"silence", {}, -300},
        {"room noise", {}, -25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TakeSound sound;
        sound.seconds = 2.0;
        sound.roomNoiseDb = c.roomNoiseDb;
        std::vector<PlayedNote> notes = c.notes;
        if (notes.empty()) {
            // a note far below, at no level, so the noise alone is heard
            PlayedNote quiet;
            quiet.start = 0.3;
            quiet.length = 0.1;
            quiet.level = 1e-6;
            notes.push_back(quiet);
        } else {
            notes[0].length = 1.5;
        }
        NoteFollower follower(routine(keys), sound.rate);
        EXPECT_TRUE(follow(follower, synthesiseTake(notes, sound), sound.rate).empty());
        EXPECT_EQ(follower.current(), 0);
    }
}

TEST(NoteFollower, WaitsAtANoteLeftOut) {
    const std::vector<int> keys = {62, 66, 69, 74};
    TakeSound sound;
    sound.seconds = 3.5;
    NoteFollower follower(routine(keys), sound.rate);
    const auto take = synthesiseTake(played({62, 69, 74}, {0.3, 1.2, 2.1}), sound);
    EXPECT_EQ(follow(follower, take, sound.rate).size(), 1u);
    EXPECT_EQ(follower.current(), 1);
}

TEST(NoteFollower, ANeighbouringSemitoneWithVibratoIsNotTheNote) {
    // A semitone off played 35 cents toward the note waited for, with 30 cents of vibrato:
    // its swings come within 50 cents of the note, its centre does not.
    struct Case {
        const char* name;
        int neighbour;
        double cents;
        bool legato; // the note follows it by a legato change
    };
    const Case cases[] = {{"below, then the note", 68, 35, false},
                          {"below, legato to the note", 68, 35, true},
                          {"above, then the note", 70, -35, false},
                          {"above, legato to the note", 70, -35, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TakeSound sound;
        sound.seconds = 3.5;
        // the neighbour is the note before, moved past, and rings on for 1.5 s
        std::vector<PlayedNote> notes = played({c.neighbour, 69}, {0.3, 1.8}, 0, 0, c.legato);
        notes[0].hz = keyHz(c.neighbour, c.cents);
        notes[0].vibratoHz = 5.5;
        notes[0].vibratoCents = 30;
        NoteFollower follower(routine({c.neighbour, 69}), sound.rate);
        const std::vector<double> moves =
            follow(follower, synthesiseTake(notes, sound), sound.rate);
        ASSERT_EQ(moves.size(), 2u);
        EXPECT_GT(moves[1], 1.8);
        EXPECT_LT(moves[1], 1.9);
    }

    // The note waited for left out and the neighbour above it held instead: a new sound is
    // judged on its first 100 ms (here its vibrato swings away from the note first), and
    // after that over 250 ms, its vibrato's mean.
    TakeSound sound;
    sound.seconds = 3.5;
    std::vector<PlayedNote> gap = played({64, 70}, {0.3, 1.2});
    gap[1].hz = keyHz(70, -35);
    gap[1].vibratoHz = 5;
    gap[1].vibratoCents = 30;
    gap[1].length = 2.0;
    NoteFollower waiting(routine({64, 69}), sound.rate);
    EXPECT_EQ(follow(waiting, synthesiseTake(gap, sound), sound.rate).size(), 1u);
    EXPECT_EQ(waiting.current(), 1);
}

TEST(NoteFollower, ADoubleStopMovesOnWhenEitherNoteIsHeard) {
    std::vector<ExpectedNote> notes = {
        {0, 62, 0, 0.5, 0}, {1, 66, 0.5, 0.5, 1}, {2, 69, 0.5, 0.5, 1}, {3, 74, 1.0, 0.5, 0}};
    TakeSound sound;
    sound.seconds = 3.0;
    std::vector<PlayedNote> both = played({62, 66, 74}, {0.3, 1.2, 2.1});
    both[1].secondHz = keyHz(69); // the double stop, both strings
    NoteFollower follower(notes, sound.rate);
    ASSERT_EQ(follower.steps().size(), 3u);
    EXPECT_EQ(follow(follower, synthesiseTake(both, sound), sound.rate).size(), 3u);
    EXPECT_TRUE(follower.done());

    // the upper note alone
    NoteFollower upper(notes, sound.rate);
    const auto take = synthesiseTake(played({62, 69, 74}, {0.3, 1.2, 2.1}), sound);
    EXPECT_EQ(follow(upper, take, sound.rate).size(), 3u);
}

TEST(NoteFollower, OtherTonesAreNoDoubleStop) {
    // Waiting at D4+F#4: tones that cancelling both periods at once leaves little of, though
    // neither note of the double stop sounds.
    std::vector<ExpectedNote> notes = {
        {0, 50, 0, 0.5, 0}, {1, 62, 0.5, 0.5, 1}, {2, 66, 0.5, 0.5, 1}};
    struct Case {
        const char* name;
        int key;
        int second; // 0: none
    };
    const Case cases[] = {{"the octave above the lower note", 74, 0},
                          {"the octave above the upper note", 78, 0},
                          {"both notes an octave up", 74, 78},
                          {"a note between them", 64, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TakeSound sound;
        sound.seconds = 2.5;
        std::vector<PlayedNote> take = played({50, c.key}, {0.3, 1.0});
        take[1].length = 1.3;
        if (c.second != 0)
            take[1].secondHz = keyHz(c.second);
        NoteFollower follower(notes, sound.rate);
        EXPECT_EQ(follow(follower, synthesiseTake(take, sound), sound.rate).size(), 1u);
        EXPECT_EQ(follower.current(), 1);
    }
}

TEST(NoteFollower, BlockSizesDoNotChangeWhereItMoves) {
    const std::vector<int> keys = {67, 74, 71};
    TakeSound sound;
    sound.seconds = 3.0;
    const auto take = synthesiseTake(played(keys, {0.3, 1.2, 2.1}), sound);
    std::vector<std::vector<double>> runs;
    for (const std::size_t block : {std::size_t(64), std::size_t(441), std::size_t(4096)}) {
        NoteFollower follower(routine(keys), sound.rate);
        runs.push_back(follow(follower, take, sound.rate, block));
    }
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_EQ(runs[1], runs[2]);
}

TEST(NoteFollower, JumpingBackToAPassageStartNeedsThatNoteAgain) {
    const std::vector<int> keys = {69, 71, 69};
    TakeSound sound;
    sound.seconds = 4.0;
    // A B A, then A once more after the jump back to the first note: the last A ringing on
    // does not count, its new stroke does
    std::vector<PlayedNote> notes = played({69, 71, 69, 69}, {0.3, 1.0, 1.7, 2.9});
    notes[2].length = 0.9;
    const auto take = synthesiseTake(notes, sound);
    NoteFollower follower(routine(keys), sound.rate);
    const std::size_t split = std::size_t(1.9 * sound.rate);
    std::vector<float> first(take.begin(), take.begin() + long(split));
    std::vector<float> rest(take.begin() + long(split), take.end());
    EXPECT_EQ(follow(follower, first, sound.rate).size(), 3u);
    follower.jumpTo(0);
    const std::vector<double> again = follow(follower, rest, sound.rate);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_GT(again[0] + 1.9, 2.9);

    // A jump while the note waited for sounds, not heard yet, to a step of its pitch: that
    // sound ringing on does not count either.
    const std::vector<int> scale = {64, 69, 71, 69};
    std::vector<PlayedNote> held = played({64, 69}, {0.3, 1.0});
    held[1].length = 2.0;
    const auto heldTake = synthesiseTake(held, sound);
    NoteFollower waiting(routine(scale), sound.rate);
    const std::size_t at = std::size_t(1.01 * sound.rate); // before the follower can hear it
    std::vector<float> before(heldTake.begin(), heldTake.begin() + long(at));
    std::vector<float> after(heldTake.begin() + long(at), heldTake.end());
    EXPECT_EQ(follow(waiting, before, sound.rate).size(), 1u);
    waiting.jumpTo(3);
    EXPECT_TRUE(follow(waiting, after, sound.rate).empty());
    EXPECT_EQ(waiting.current(), 3);

    // A passage of one pitch, the routine's first too: its first stroke after silence counts,
    // whether the jump comes before anything is heard or after a while of silence.
    const std::vector<PlayedNote> strokes = played({55, 55}, {0.5, 1.15});
    const auto strokesTake = synthesiseTake(strokes, sound);
    for (const std::size_t silent : {std::size_t(0), std::size_t(0.3 * sound.rate)}) {
        SCOPED_TRACE(silent);
        NoteFollower passage(routine({55, 55, 55, 55}), sound.rate);
        follow(passage, std::vector<float>(strokesTake.begin(), strokesTake.begin() + long(silent)),
               sound.rate);
        passage.jumpTo(2);
        const std::vector<double> moves = follow(
            passage, std::vector<float>(strokesTake.begin() + long(silent), strokesTake.end()),
            sound.rate);
        ASSERT_EQ(moves.size(), 2u);
        EXPECT_LT(moves[0], 0.6); // samples heard count from the start
        EXPECT_TRUE(passage.done());
    }
}

} // namespace
} // namespace velmora::testing
