// The General MIDI bank loads in the background: playback never waits for it, a voice that
// needs no SoundFont program loads nothing, and only the programs asked for are read.
#include "LoadingGate.h"
#include "SignalTools.h"
#include "synth/OfflineRenderer.h"
#include "synth/SoundFontLayout.h"
#include "synth/Synthesizer.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace velmora::synth;

namespace {

const std::string soundFont = VELMORA_TEST_SOUNDFONT;
const std::string generalMidiSoundFont = VELMORA_GM_SOUNDFONT;
constexpr std::uint64_t framesPerQuarter = 22050; // at 120 bpm

SynthSettings gatedSettings(const std::string& font, const std::shared_ptr<LoadingGate>& gate) {
    SynthSettings s(font);
    s.beforeSoundFontOpen = LoadingGate::hook(gate);
    return s;
}

// Plays `text` at 120 bpm with `setup` applied, rendering and delivering block by block as an
// output would; collects the samples and the frame of every trigger.
struct LiveRun {
    Synthesizer& synth;
    std::vector<float> samples;
    std::vector<std::pair<std::int64_t, std::uint64_t>> triggers;

    LiveRun(Synthesizer& s, const std::string& text, const std::function<void(Synthesizer&)>& setup)
        : synth(s) {
        synth.setObserver([this](const Notification& n) {
            if (n.kind == Notification::Kind::Trigger)
                triggers.emplace_back(n.value, n.frame);
        });
        synth.setTempo(120);
        synth.play(compileMml(text).sequence());
        setup(synth);
    }
    void renderTo(double seconds) {
        std::vector<float> block(config::kMaximumBlockFrames);
        const auto until = static_cast<std::size_t>(seconds * config::kSampleRate);
        while (samples.size() < until) {
            const std::size_t n = std::min(block.size(), until - samples.size());
            synth.render(std::span<float>(block.data(), n));
            samples.insert(samples.end(), block.begin(), block.begin() + n);
            synth.deliver(synth.renderedFrames());
        }
    }
    std::vector<float> window(double from, double to) const {
        return {samples.begin() + std::ptrdiff_t(from * config::kSampleRate),
                samples.begin() + std::ptrdiff_t(to * config::kSampleRate)};
    }
};

auto bowedOnTrack0 = [](Synthesizer& s) {
    s.setTrackVoice(0, Voice::preset(Bank::GeneralMidi, 40));
};

} // namespace

TEST(SoundFontLoading, PlaybackStartsOnTimeWithTheFallbackVoiceWhileTheBankLoads) {
    const std::string text = "r%e7o4a2%e8o4e2;";
    auto gate = std::make_shared<LoadingGate>();
    Synthesizer loading(gatedSettings(soundFont, gate)), missing(SynthSettings(""));
    LoadingGate::Opener opener{gate};
    LiveRun a(loading, text, bowedOnTrack0), b(missing, text, bowedOnTrack0);
    gate->awaitArrivals(1); // the bank is being opened and stays so

    a.renderTo(1.0);
    b.renderTo(1.0);
    // The first note starts at its tick on our own bowed voice, as without a SoundFont.
    ASSERT_EQ(a.triggers.size(), 1u);
    EXPECT_EQ(a.triggers[0], std::make_pair(std::int64_t(7), framesPerQuarter));
    EXPECT_EQ(a.samples, b.samples);
    EXPECT_GT(rms(a.window(0.6, 1.0)), 0.01);

    gate->open();
    loading.waitForSoundFont();
    a.renderTo(2.5);
    b.renderTo(2.5);
    ASSERT_EQ(a.triggers.size(), 2u);
    EXPECT_EQ(a.triggers[1], std::make_pair(std::int64_t(8), 3 * framesPerQuarter));
    // The next note plays the SoundFont.
    EXPECT_NE(a.window(1.6, 2.4), b.window(1.6, 2.4));
    EXPECT_GT(rms(a.window(1.6, 2.4)), 0.01);
}

TEST(SoundFontLoading, OnlyVoicesOfTheGeneralMidiBankOpenIt) {
    struct Case {
        const char* name;
        Voice voice;
        int banksOpened;
    };
    const std::vector<Case> cases = {
        {"plucked string", Voice::pluckedString({}), 0},
        {"wood block", Voice::preset(Bank::Percussion, 29), 0},
        {"tick", Voice::preset(Bank::Default, 12), 0},
        {"bell", Voice::preset(Bank::Bell, 11), 0},
        {"General MIDI", Voice::preset(Bank::GeneralMidi, 40), 1},
    };
    for (const auto& c : cases) {
        auto gate = std::make_shared<LoadingGate>(true);
        Synthesizer synth(gatedSettings(soundFont, gate));
        LiveRun run(synth, "o4a;o4e;", [&](Synthesizer& s) {
            s.setTrackVoice(0, c.voice);
            s.setTrackVoice(1, c.voice);
        });
        run.renderTo(0.6);
        synth.waitForSoundFont();
        EXPECT_EQ(gate->arrivals(), c.banksOpened) << c.name;
        const auto heard = run.window(0.0, 0.3);
        EXPECT_GT(*std::max_element(heard.begin(), heard.end()), 0.01f) << c.name;
    }
}

TEST(SoundFontLoading, AProgramAskedForDuringPlaybackComesWithoutABreak) {
    auto gate = std::make_shared<LoadingGate>(true);
    Synthesizer synth(gatedSettings(soundFont, gate));
    LiveRun run(synth, "o4a1&a1;r1o4e1;", bowedOnTrack0);
    synth.waitForSoundFont();
    run.renderTo(0.5);
    // A second program: a new bank with both; the sounding note rings on in the first one.
    synth.setTrackVoice(1, Voice::preset(Bank::GeneralMidi, 26));
    synth.waitForSoundFont();
    EXPECT_EQ(gate->arrivals(), 2);
    run.renderTo(3.0);
    for (float x : run.samples)
        ASSERT_TRUE(std::isfinite(x));
    const double before = rms(run.window(0.3, 0.5));
    for (double t = 0.5; t < 1.9; t += 0.2)
        EXPECT_GT(rms(run.window(t, t + 0.2)), 0.3 * before) << t;
    // the same program again needs no new bank
    synth.setTrackVoice(0, Voice::preset(Bank::GeneralMidi, 40));
    synth.waitForSoundFont();
    EXPECT_EQ(gate->arrivals(), 2);
}

TEST(SoundFontLoading, ChorusSendsAreReadFromTheFilesGenerators) {
    const auto layout = SoundFontLayout::read(generalMidiSoundFont);
    ASSERT_TRUE(layout.has_value()) << generalMidiSoundFont;
    // The violin family sends nothing to the chorus in the General MIDI SoundFont; the jazz
    // guitar does.
    const std::pair<int, bool> programs[] = {
        {40, false}, {41, false}, {42, false}, {43, false}, {26, true}};
    for (const auto& [program, chorus] : programs)
        EXPECT_EQ(layout->sendsToChorus(program), chorus) << program;
    EXPECT_FALSE(SoundFontLayout::read(VELMORA_NOT_A_SOUNDFONT).has_value());
    EXPECT_FALSE(SoundFontLayout::read("/nonexistent/font.sf2").has_value());
}

TEST(SoundFontLoading, TheFileGivenToTheSynthHoldsOnlyTheProgramsAskedFor) {
    const auto layout = SoundFontLayout::read(generalMidiSoundFont);
    ASSERT_TRUE(layout.has_value());
    auto u32 = [](const std::vector<char>& d, std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = v << 8 | static_cast<unsigned char>(d[at + std::size_t(i)]);
        return v;
    };
    const std::pair<std::vector<int>, std::vector<int>> cases[] = {
        {{40}, {40}}, {{26, 40}, {40, 26}}, {{}, {}}, {{40, 40}, {40}}};
    for (const auto& [asked, presets] : cases) {
        const auto pieces = layout->only(asked);
        ASSERT_TRUE(pieces.has_value());
        // A RIFF file of the pieces' size, the sample data list as it stands in the file.
        ASSERT_EQ(std::string(pieces->head.data(), 4), "RIFF");
        EXPECT_EQ(u32(pieces->head, 4) + 8, pieces->size());
        EXPECT_GT(pieces->sampleListBytes, 100'000'000u);
        // The preset headers: the programs asked for in the file's order, then the terminal.
        const std::vector<char>& t = pieces->tail;
        ASSERT_EQ(std::string(t.data() + 8, 8), "pdtaphdr");
        const std::uint32_t headers = u32(t, 16) / 38;
        ASSERT_EQ(headers, presets.size() + 1);
        for (std::size_t i = 0; i < presets.size(); ++i)
            EXPECT_EQ(static_cast<unsigned char>(t[20 + i * 38 + 20]), presets[i]);
        EXPECT_EQ(std::string(t.data() + 20 + presets.size() * 38, 3), "EOP");
        EXPECT_LT(t.size(), 20'000u); // of the file's 200 kB of preset data
    }
}
