// Offline render speed: the plucked voice, the General MIDI bowed voice, and the same notes
// through the fluidsynth command's fast render as the peer.
#include "RoutineFixture.h"
#include "synth/OfflineRenderer.h"
#include "synth/Synthesizer.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace velmora::synth;

namespace {

const std::string soundFont{config::kDefaultSoundFont};
constexpr int bowedProgram = 42; // the player's "bowed" entry of the General MIDI bank

double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

double childrenCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return u.ru_utime.tv_sec + u.ru_utime.tv_usec * 1e-6 + u.ru_stime.tv_sec +
           u.ru_stime.tv_usec * 1e-6;
}

void renderRoutine(benchmark::State& state, const Voice& voice, bool withBank) {
    const auto notes = routineNotes();
    const auto sequence = compileMml(routineText(notes)).sequence();
    double audio = 0, cpu = 0;
    for (auto _ : state) {
        const double start = threadCpuSeconds();
        // the General MIDI path counts its SoundFont loading, as the command's time does
        Synthesizer synth(SynthSettings{withBank ? soundFont : ""});
        if (withBank && !synth.openGeneralMidi()) {
            state.SkipWithError("SoundFont missing");
            return;
        }
        OfflineOptions o;
        // as the player does: up to the sequence's length (the metronome track loops)
        o.seconds = static_cast<double>(sequence->lengthTicks()) / config::kTicksPerQuarter * 0.5 +
                    std::chrono::duration<double>(config::kOfflineTail).count();
        o.setup = [&](Synthesizer& s) {
            for (std::size_t i = 0; i < 4; ++i)
                s.setTrackVoice(i, voice);
            s.setTrackVoice(8, Voice::preset(Bank::Percussion, 29));
            s.setTrackMute(8, withBank); // the peer file holds the string notes only
        };
        const auto r = renderOffline(synth, sequence, o);
        writeWav("/tmp/velmora-bench-synth.wav", r.samples);
        cpu += threadCpuSeconds() - start;
        audio += static_cast<double>(r.samples.size()) / config::kSampleRate;
        state.SetIterationTime(threadCpuSeconds() - start);
    }
    state.counters["audio_s"] = audio / static_cast<double>(state.iterations());
    state.counters["x_realtime"] = audio / cpu;
}

void BM_RenderPluckedVoice(benchmark::State& state) {
    PluckedParameters violinLike{48, 48, 0, 68, 2, 10, 1, 128, 0};
    renderRoutine(state, Voice::pluckedString(violinLike), false);
}

void BM_RenderGeneralMidiBowed(benchmark::State& state) {
    renderRoutine(state, Voice::preset(Bank::GeneralMidi, bowedProgram), true);
}

void BM_FluidsynthCommandPeer(benchmark::State& state) {
    const auto midi = routineMidi(routineNotes(), bowedProgram);
    const std::string midiPath = "/tmp/velmora-bench-peer.mid";
    std::ofstream(midiPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(midi.data()),
               static_cast<std::streamsize>(midi.size()));
    double cpu = 0;
    for (auto _ : state) {
        const double before = childrenCpuSeconds();
        const pid_t pid = fork();
        if (pid == 0) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execlp("fluidsynth", "fluidsynth", "-ni", "-q", "-r", "44100", "-F",
                   "/tmp/velmora-bench-peer.wav", soundFont.c_str(), midiPath.c_str(), nullptr);
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("fluidsynth command failed");
            return;
        }
        const double used = childrenCpuSeconds() - before;
        cpu += used;
        state.SetIterationTime(used);
    }
    state.counters["cpu_s"] = cpu / static_cast<double>(state.iterations());
}

// The bank with the bowed program, as the first PLAY asks for it (wall time: it is opened on
// the loading thread).
void BM_OpenGeneralMidiBank(benchmark::State& state) {
    const auto sequence = compileMml("o4a;").sequence();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Synthesizer synth(SynthSettings{soundFont});
        if (!synth.openGeneralMidi()) {
            state.SkipWithError("SoundFont missing");
            return;
        }
        synth.play(sequence);
        synth.setTrackVoice(0, Voice::preset(Bank::GeneralMidi, bowedProgram));
        synth.waitForSoundFont();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

} // namespace

BENCHMARK(BM_OpenGeneralMidiBank)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderPluckedVoice)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderGeneralMidiBowed)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FluidsynthCommandPeer)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
