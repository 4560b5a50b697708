/*
 * Renders short MML texts with chosen voices and judges the samples by measurement. Text goes
 * through renderText, which compiles it, hands a setup step to the offline renderer and returns
 * the result; window then cuts out a stretch of time for the pitch, level or brightness measures.
 * Fresh synthesizers are used where two renders are compared sample by sample, so a difference can
 * come only from the text or the settings. Those exact comparisons need a repeatable render, which
 * has a test of its own.
 */
#include "SignalTools.h"
#include "synth/OfflineRenderer.h"
#include "synth/Synthesizer.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

using namespace velmora::synth;

namespace {

const std::string soundFont = VELMORA_TEST_SOUNDFONT;

// Compiles and renders in one step. The compile check is an EXPECT because gtest's ASSERT macros
// return without a value and cannot be used in a function that returns one. The setup step must
// run once the tracks exist, since allTracks asks for their count; without seconds the length is
// left to the renderer.
OfflineResult renderText(Synthesizer& synth, const std::string& text,
                         std::function<void(Synthesizer&)> setup = {},
                         std::optional<double> seconds = std::nullopt) {
    const auto c = compileMml(text);
    EXPECT_TRUE(c.ok()) << text;
    OfflineOptions o;
    o.setup = std::move(setup);
    o.seconds = seconds;
    return renderOffline(synth, c.sequence(), o);
}

// Turns seconds into a view of the samples, for example 0.25 to 0.5 into 11025 up to 22050. The
// end is cut to the length of the render but the start is not, so from must lie within it. The
// view points into the result, which has to outlive it.
std::span<const float> window(const OfflineResult& r, double from, double to) {
    const auto a = static_cast<std::size_t>(from * 44100), b = static_cast<std::size_t>(to * 44100);
    return std::span<const float>(r.samples).subspan(a, std::min(b, r.samples.size()) - a);
}

// Gives one voice to all tracks. The voice is captured by value because the step runs after this
// function has returned, and the tracks are counted only then.
auto allTracks(const Voice& v) {
    return [v](Synthesizer& s) {
        for (std::size_t i = 0; i < s.trackCount(); ++i)
            s.setTrackVoice(i, v);
    };
}

// The window belongs to the voice: it leaves out the attack and stops before the sound has died
// away or its vibrato has begun, as either would spoil a pitch reading.
struct PitchCase {
    const char* name;
    Voice voice;
    double from, to; // analysis window in seconds
};

} // namespace

TEST(Voices, A4IsTunedWithinOneCentOnOurOwnVoices) {
    const std::vector<PitchCase> cases = {
        {"plucked string", Voice::pluckedString({}), 0.05, 0.45},
        {"plucked string, bright and taut", Voice::pluckedString({48, 30, 0, 68, 2, 90, 1, 128, 0}),
         0.05, 0.45},
        {"wood block", Voice::preset(Bank::Percussion, 29), 0.002, 0.06},
        {"bell", Voice::preset(Bank::Bell, 11), 0.02, 0.45},
        // without a SoundFont the string programs play the bowed voice (before its vibrato)
        {"bowed fallback", Voice::preset(Bank::GeneralMidi, 40), 0.08, 0.27},
        {"plucked fallback", Voice::preset(Bank::GeneralMidi, 26), 0.05, 0.45},
    };
    for (const auto& c : cases) {
        Synthesizer synth(SynthSettings{""});
        const auto r = renderText(synth, "o4a1;", allTracks(c.voice));
        const double f = peakFrequency(window(r, c.from, c.to), 440.0);
        // One cent at 440 Hz is about 0.25 Hz, so the test allows 439.75 to 440.25.
        EXPECT_NEAR(cents(f, 440.0), 0.0, 1.0) << c.name << ": " << f << " Hz";
    }
}

TEST(Voices, PluckedStringIsInTuneAcrossTheRange) {
    for (const char* note : {"o2e", "o3g", "o3a", "o4d", "o4e", "o5a", "o5e", "o6c", "o6a"}) {
        Synthesizer synth(SynthSettings{""});
        const auto r =
            renderText(synth, std::string(note) + "1;", allTracks(Voice::pluckedString({})));
        const auto c = compileMml(std::string(note) + ";");
        // The expected pitch comes from the compiled key, with 69 as A4: key 81 gives 440 x
        // 2^(12/12) = 880 Hz. Only the voice's tuning is tested this way, not how the compiler
        // maps octaves to keys.
        const double expected =
            440.0 * std::exp2((c.sequence()->tracks[0].events[0].key - 69) / 12.0);
        const double f = peakFrequency(window(r, 0.05, 0.5), expected);
        EXPECT_NEAR(cents(f, expected), 0.0, 1.0) << note;
    }
}

TEST(Voices, A4IsTunedWithinFiveCentsThroughTheSoundFont) {
    for (int program : {40, 42, 26}) {
        Synthesizer synth(SynthSettings{soundFont});
        // Has to stop the test: the string programs fall back to a built-in voice, so without the
        // SoundFont the checks below could pass without testing it.
        ASSERT_TRUE(synth.openGeneralMidi()) << soundFont;
        const auto r =
            renderText(synth, "o4a1;", allTracks(Voice::preset(Bank::GeneralMidi, program)));
        // before any vibrato the sample may carry
        const double f = peakFrequency(window(r, 0.1, 0.6), 440.0);
        // Five cents are about 1.27 Hz at 440 Hz.
        EXPECT_NEAR(cents(f, 440.0), 0.0, 5.0) << "program " << program << ": " << f;
        // A peak can be found even in near silence, so the level is checked as well.
        EXPECT_GT(rms(window(r, 0.1, 0.6)), 0.01) << program;
    }
}

TEST(Voices, MissingSoundFontFallsBackAndStillSounds) {
    Synthesizer synth(SynthSettings{"/nonexistent/none.sf2"});
    // A file that cannot be opened is reported through the result; rendering goes on with the
    // fallback voices.
    EXPECT_FALSE(synth.openGeneralMidi());
    for (int program : {42, 26, 0, 127}) {
        const auto r =
            renderText(synth, "o4a;", allTracks(Voice::preset(Bank::GeneralMidi, program)));
        EXPECT_GT(rms(window(r, 0.05, 0.4)), 0.01) << program;
    }
}

TEST(Voices, EveryPresetNumberOfABankSounds) {
    for (Bank bank : {Bank::Percussion, Bank::Default, Bank::Bell})
        for (int number : {0, 11, 12, 29, 127}) {
            Synthesizer synth(SynthSettings{""});
            const auto r = renderText(synth, "o5a;", allTracks(Voice::preset(bank, number)));
            // Measures the first 20 ms only, since a struck sound such as the wood block may be
            // almost gone soon after.
            EXPECT_GT(rms(window(r, 0.0, 0.02)), 0.005) << int(bank) << " " << number;
        }
    // numbers without a sound of their own fall back to the bank's voice
    Synthesizer a(SynthSettings{""}), b(SynthSettings{""});
    // Number 3 must give the very samples of number 29, not just a similar sound. Two synthesizers
    // keep anything left from one render out of the other.
    EXPECT_EQ(renderText(a, "o5a;", allTracks(Voice::preset(Bank::Percussion, 3))).samples,
              renderText(b, "o5a;", allTracks(Voice::preset(Bank::Percussion, 29))).samples);
}

TEST(Voices, PluckedParametersDoWhatTheirNamesSay) {
    auto render = [](PluckedParameters p) {
        Synthesizer synth(SynthSettings{""});
        return renderText(synth, "o4a1;", allTracks(Voice::pluckedString(p)));
    };
    const PluckedParameters base{};
    // Copies the base settings and lets the change edit the copy, so a render differs from the
    // plain one only in what the change touches.
    auto with = [&](auto change) {
        PluckedParameters p = base;
        change(p);
        return p;
    };
    const auto plain = render(base);
    // dr: a higher decay rate dies away sooner
    const auto fast = render(with([](auto& p) { p.dr = 90; }));
    // Compared late in the note, after a second, where a faster decay has had time to tell.
    EXPECT_LT(rms(window(fast, 1.0, 1.5)), 0.3 * rms(window(plain, 1.0, 1.5)));
    // tl: 8 steps of 0.75 dB are 6 dB
    const auto quiet = render(with([](auto& p) { p.tl = 8; }));
    // 6 dB down is a factor of 10^(-6/20) = 0.5012.
    EXPECT_NEAR(rms(window(quiet, 0.1, 0.5)) / rms(window(plain, 0.1, 0.5)), 0.5012, 0.01);
    // ar: a low attack rate rises slowly
    const auto soft = render(with([](auto& p) { p.ar = 0; }));
    EXPECT_LT(rms(window(soft, 0.0, 0.01)), 0.5 * rms(window(plain, 0.0, 0.01)));
    // tension: a taut string rings brighter
    const auto taut = render(with([](auto& p) { p.tension = 100; }));
    EXPECT_GT(brightness(window(taut, 0.2, 0.6)), 1.5 * brightness(window(plain, 0.2, 0.6)));
    // filter: a low cutoff takes the top off; resonance lifts the cutoff region
    const auto dark = render(with([](auto& p) { p.cutoff = 60; }));
    EXPECT_LT(brightness(window(dark, 0.05, 0.5)), 0.5 * brightness(window(plain, 0.05, 0.5)));
    const auto ringing = render(with([](auto& p) {
        p.cutoff = 70;
        p.resonance = 120;
    }));
    const auto flat = render(with([](auto& p) { p.cutoff = 70; }));
    // Both renders share the cutoff of 70, so only the resonance can make their levels differ.
    EXPECT_NE(rms(window(ringing, 0.05, 0.5)), rms(window(flat, 0.05, 0.5)));
    // ws and pitch (pick place) change the tone
    for (int ws : {0, 1, 3})
        EXPECT_NE(render(with([&](auto& p) { p.ws = ws; })).samples, plain.samples) << ws;
    EXPECT_NE(render(with([](auto& p) { p.pitch = 90; })).samples, plain.samples);
}

TEST(Voices, BowedVoiceHasVibratoAfterItsOnset) {
    Synthesizer synth(SynthSettings{""});
    const auto r = renderText(synth, "o4a1;", allTracks(Voice::preset(Bank::GeneralMidi, 40)));
    // short windows before the vibrato agree; later ones wander by several cents
    auto spread = [&](double from, double to) {
        double lo = 1e9, hi = 0;
        for (double t = from; t < to; t += 0.03) {
            const double f = peakFrequency(window(r, t, t + 0.06), 440.0);
            lo = std::min(lo, f);
            hi = std::max(hi, f);
        }
        return cents(hi, lo);
    };
    EXPECT_LT(spread(0.1, 0.2), 2.0);
    EXPECT_GT(spread(1.0, 1.6), 8.0);
}

TEST(Mixer, MutingSilencesATrack) {
    Synthesizer a(SynthSettings{""}), b(SynthSettings{""});
    const auto muted = renderText(a, "o4a1;o5c1;", [](Synthesizer& s) { s.setTrackMute(1, true); });
    // The second track stays as a rest, so both renders mix two tracks and the muted one must add
    // exactly nothing.
    const auto alone = renderText(b, "o4a1;r1;");
    EXPECT_EQ(muted.samples, alone.samples);
    Synthesizer c(SynthSettings{""});
    const auto both = renderText(c, "o4a1;o5c1;");
    // Shows that the second track can be heard at all; otherwise the equality above would prove
    // nothing about muting.
    EXPECT_NE(both.samples, alone.samples);
}

TEST(Mixer, MutingDuringPlaybackSilencesWithinMilliseconds) {
    Synthesizer synth(SynthSettings{""});
    const auto c = compileMml("o4a1;");
    OfflineOptions o;
    o.seconds = 1.0;
    o.onNotification = [](const Notification& n, Synthesizer& s) {
        if (n.kind == Notification::Kind::Beat && n.value == 1) // 0.125 s
            s.setTrackMute(0, true);
    };
    const auto r = renderOffline(synth, c.sequence(), o);
    EXPECT_GT(rms(window(r, 0.02, 0.12)), 0.01);
    // The mute is asked for at 0.125 s and may wait for the next block, 256 / 44100 or about 5.8
    // ms. With the ramp, the level must be exactly zero from about 0.136 s.
    EXPECT_EQ(rms(window(r, 0.125 + 0.0058 + 0.005, 0.9)), 0.0); // a block late, 5 ms ramp
}

TEST(Mixer, VelocityAndPitchShiftActOnTheTrack) {
    Synthesizer a(SynthSettings{""}), b(SynthSettings{""});
    const auto full = renderText(a, "o4a1;");
    const auto half = renderText(b, "o4a1;", [](Synthesizer& s) { s.setTrackVelocity(0, 64); });
    // Velocity acts on the level in a straight line: 64 of 128 gives half.
    EXPECT_NEAR(rms(window(half, 0.1, 0.5)) / rms(window(full, 0.1, 0.5)), 0.5, 0.01);
    Synthesizer c(SynthSettings{""});
    const auto up = renderText(c, "o4a1;", [](Synthesizer& s) { s.setTrackPitchShift(0, 12); });
    // Twelve semitones are one octave, so 440 Hz becomes 880 Hz.
    EXPECT_NEAR(cents(peakFrequency(window(up, 0.05, 0.45), 880.0), 880.0), 0.0, 1.0);
}

TEST(Mixer, TiedChainSoundsWithoutANewAttack) {
    for (const Voice& v : {Voice::pluckedString({}), Voice::preset(Bank::GeneralMidi, 40)}) {
        Synthesizer a(SynthSettings{""}), b(SynthSettings{""}), c(SynthSettings{""});
        const auto tied = renderText(a, "o4a&a&a r;", allTracks(v));
        // Three tied quarters last as long as a dotted half, so the samples must agree to the last
        // bit. Any restart of the string or the bow at a tie would break that.
        const auto held = renderText(b, "o4a2. r;", allTracks(v));
        const auto struck = renderText(c, "o4aaa r;", allTracks(v));
        EXPECT_EQ(tied.samples, held.samples);
        EXPECT_NE(struck.samples, held.samples);
    }
}

TEST(Mixer, DenseChordHasNoNaNAndNoClipping) {
    std::string text;
    // Builds 24 loud tracks over octaves 2 to 7, four to an octave, so their peaks pile up.
    for (int i = 0; i < 24; ++i)
        text += "v16o" + std::to_string(2 + i % 6) + "c1&c1e;";
    for (bool midi : {false, true}) {
        Synthesizer synth(SynthSettings{soundFont});
        const auto r = renderText(synth, text, [&](Synthesizer& s) {
            // In the second pass the odd tracks take program 48 while the even ones keep 40 or 42;
            // in the first pass the tracks run through 40 to 43.
            for (std::size_t i = 0; i < s.trackCount(); ++i)
                s.setTrackVoice(i, midi && i % 2
                                       ? Voice::preset(Bank::GeneralMidi, 48)
                                       : Voice::preset(Bank::GeneralMidi, 40 + int(i % 4)));
        });
        ASSERT_FALSE(r.samples.empty());
        // ASSERT stops at the first bad sample instead of reporting thousands.
        for (float x : r.samples) {
            ASSERT_TRUE(std::isfinite(x));
            ASSERT_LE(std::fabs(x), 1.0f);
        }
        // A mix pressed down to near silence would pass the range checks, so the level must hold
        // up too.
        EXPECT_GT(rms(r.samples), 0.05);
    }
}

TEST(Offline, RenderIsDeterministic) {
    const std::string text = "l8o4cdefgab<c;v3rl8$[o3cro5ararar];";
    for (int program : {40, 29}) {
        // Builds a new synthesizer for each run, so the repeat covers its start as well as the
        // render.
        auto once = [&] {
            Synthesizer synth(SynthSettings{soundFont});
            return renderText(
                synth, text,
                [&](Synthesizer& s) {
                    // 29 stands for the percussion preset here; the other number is a General MIDI
                    // program.
                    s.setTrackVoice(
                        0, Voice::preset(program == 29 ? Bank::Percussion : Bank::GeneralMidi,
                                         program));
                    s.setTrackVoice(1, Voice::preset(Bank::Bell, 11));
                },
                2.5);
        };
        const auto a = once(), b = once();
        EXPECT_EQ(a.samples, b.samples) << program;
        // The length comes from the seconds asked for, 2.5 x 44100 = 110250 samples, and not from
        // the text.
        EXPECT_EQ(a.samples.size(), std::size_t(2.5 * 44100));
    }
}

// SoundFont players commonly turn velocity into loudness along a curve, while the built-in voices
// follow a straight line. The two must match, or a track would change its balance with the voice
// it is given.
TEST(Mixer, VelocityScalesTheSoundFontLikeOurOwnVoices) {
    auto level = [](int velocity, const char* text) {
        Synthesizer synth(SynthSettings{soundFont});
        const auto r = renderText(synth, text, [&](Synthesizer& s) {
            s.setTrackVoice(0, Voice::preset(Bank::GeneralMidi, 40));
            s.setTrackVelocity(0, velocity);
        });
        return rms(window(r, 0.1, 0.6));
    };
    EXPECT_NEAR(level(64, "o4a1;") / level(128, "o4a1;"), 0.5, 0.05);
    // The volume command follows the same line as the track velocity: v4 against v16 is 4 / 16 =
    // 0.25.
    EXPECT_NEAR(level(128, "v4o4a1;") / level(128, "v16o4a1;"), 0.25, 0.05);
}

TEST(Voices, BowedVoiceRingsInASmallRoom) {
    Synthesizer a(SynthSettings{""}), b(SynthSettings{""});
    // The long rest keeps the render going after the note has ended at 0.5 s, so there is
    // something left to measure.
    const auto bowed = renderText(a, "o4a4r1;", allTracks(Voice::preset(Bank::GeneralMidi, 40)));
    const auto plucked = renderText(b, "o4a4r1;", allTracks(Voice::pluckedString({})));
    // the bow's release is over by 0.7 s; the room still sounds, quietly
    const double room = rms(window(bowed, 0.75, 0.95)), note = rms(window(bowed, 0.1, 0.25));
    EXPECT_GT(room, 0.005 * note);
    EXPECT_LT(room, 0.2 * note);
    // Exactly zero, not just quiet: the plucked voice must not feed the room at all.
    EXPECT_EQ(rms(window(plucked, 0.75, 0.95)), 0.0);
}
