#include "events/AppEvent.h"
#include "platform/EventBus.h"
#include "platform/Tweens.h"
#include "platform/VirtualClock.h"
#include "platform/display/DisplayObject.h"
#include "util/Xor.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

using namespace velmora;
using namespace std::chrono_literals;

// One PLAY_NOTE carrying a note to a bus with the given number of listeners, most of them
// for other event types (as on the running app's stage).
static void BM_DispatchPlayNote(benchmark::State& state) {
    EventBus bus;
    const int listeners = int(state.range(0));
    const QString types[] = {AppEvent::PLAY, AppEvent::STOP, AppEvent::LESSON, AppEvent::PROGRESS,
                             AppEvent::PLAY_NOTE};
    int heard = 0;
    for (int i = 0; i < listeners; ++i)
        bus.listen<AppEvent>(&bus, types[i % 5], [&heard](const AppEvent&) { ++heard; });
    RoutineNote note;
    note.step = "A";
    note.octave = 4;
    for (auto _ : state)
        bus.dispatchEvent(AppEvent(AppEvent::PLAY_NOTE, note));
    benchmark::DoNotOptimize(heard);
}
BENCHMARK(BM_DispatchPlayNote)->Arg(10)->Arg(100);

// Scrambling and unscrambling a configuration answer of the given length.
static void BM_XorRoundTrip(benchmark::State& state) {
    QString text;
    while (text.size() < state.range(0))
        text += QStringLiteral("{\"isalive\":\"true\",\"tuning\":\"G3 D4 A4 E5\"}\n");
    for (auto _ : state) {
        const QString scrambled = Xor::encryptData(text);
        benchmark::DoNotOptimize(Xor::decryptData(scrambled));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_XorRoundTrip)->Arg(4096)->Arg(65536);

// One second of frames for the given number of simultaneous tweens (fingerboard markers).
static void BM_TweenSecond(benchmark::State& state) {
    const int count = int(state.range(0));
    std::vector<std::unique_ptr<DisplayObject>> objects;
    for (int i = 0; i < count; ++i)
        objects.push_back(std::make_unique<DisplayObject>());
    for (auto _ : state) {
        VirtualClock clock;
        Tweens tweens(clock);
        for (auto& object : objects)
            tweens.to(object.get(), 1000ms, {{"x", 0, 100}, {"scaleX", 1, 2}});
        clock.advance(1000ms);
    }
}
BENCHMARK(BM_TweenSecond)->Arg(10)->Arg(100);
