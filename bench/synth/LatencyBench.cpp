// Live output latency from command to notification: play() on the UI thread until the first
// trigger of the new sequence is delivered as heard. With a sound device this is the device
// path (buffer and pull period); without one it is the null output on the real-time clock.
#include "synth/qt/LiveOutput.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

using namespace velmora::synth;

namespace {

void BM_LiveCommandToHeard(benchmark::State& state) {
    int argc = 1;
    char name[] = "synth_latency_bench";
    char* argv[] = {name};
    QCoreApplication app(argc, argv);
    Synthesizer synth(SynthSettings{""});
    LiveOutput output(synth);
    const bool device = output.start();
    const auto sequence = Synthesizer::compile("%e1c16;").sequence();
    bool heard = false;
    synth.setListener({[&](std::int64_t) { heard = true; }, {}, {}, {}});
    // let the output settle
    QElapsedTimer warm;
    warm.start();
    while (warm.elapsed() < 200)
        app.processEvents(QEventLoop::AllEvents, 5);
    double worst = 0;
    for (auto _ : state) {
        heard = false;
        QElapsedTimer clock;
        clock.start();
        synth.play(sequence);
        while (!heard && clock.elapsed() < 1000)
            app.processEvents(QEventLoop::AllEvents, 1);
        const double seconds = clock.nsecsElapsed() * 1e-9;
        worst = std::max(worst, seconds);
        state.SetIterationTime(seconds);
        synth.stop();
    }
    state.counters["device"] = device ? 1 : 0;
    state.counters["buffer_ms"] = output.bufferLatency().count() / 1000.0;
    state.counters["worst_ms"] = worst * 1000.0;
    output.stop();
}

} // namespace

BENCHMARK(BM_LiveCommandToHeard)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
