/*
 * Renders 2000 blocks on a second thread while the main thread keeps changing mutes, tempo and
 * voices and delivering events, then checks that the full frame count came out, finite and
 * audible.
 */
#include "synth/Synthesizer.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace velmora::synth;

// The render side keeps going while the control side plays, mutes, changes tempo and
// delivers (or stalls and delivers nothing): no block waits on the control side.
TEST(SynthesizerThreads, RenderingNeverWaitsForTheControlSide) {
    Synthesizer synth(SynthSettings{""});
    const auto seq = Synthesizer::compile("l16$[o4cdefgab<c>];$[o3%e1c%e2g];").sequence();
    synth.play(seq);
    std::atomic<bool> done{false};
    std::atomic<std::uint64_t> blocks{0};
    // Plain variables are enough for energy and finite: only the audio thread writes them, and the
    // main thread reads them after join.
    double energy = 0;
    bool finite = true;
    std::thread audio([&] {
        std::vector<float> block(256);
        for (int i = 0; i < 2000; ++i) {
            synth.render(block);
            for (float x : block) {
                finite = finite && std::isfinite(x);
                energy += double(x) * x;
            }
            ++blocks;
        }
        done = true;
    });
    int triggers = 0;
    synth.setListener({[&](std::int64_t) { ++triggers; }, {}, {}, {}});
    int round = 0;
    while (!done) {
        switch (round++ % 5) {
        case 0:
            // The switch has already incremented round, so this case sees 1, 6, 11 and so on, and
            // the mute alternates between off and on.
            synth.setTrackMute(1, round % 2 == 0);
            break;
        case 1:
            // Here round ends in 2 or 7, so the tempo runs from 62 to 257 in steps of 5.
            synth.setTempo(60 + round % 200);
            break;
        case 2:
            synth.setTrackVoice(0, Voice::preset(Bank::Bell, 11));
            break;
        case 3:
            if (round % 50 == 3)
                synth.play(seq);
            break;
        default:
            synth.deliver(synth.renderedFrames());
        }
        if (round % 500 == 0) // a stalled UI thread
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    audio.join();
    // Delivers up to the final frame, covering blocks rendered after the loop's last delivery.
    synth.deliver(synth.renderedFrames());
    EXPECT_EQ(blocks.load(), 2000u);
    EXPECT_EQ(synth.renderedFrames(), 2000u * 256u);
    EXPECT_TRUE(finite);
    EXPECT_GT(energy, 0.0);
    EXPECT_GT(triggers, 0);
}
