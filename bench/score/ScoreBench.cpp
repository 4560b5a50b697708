// Engraving a 1000-note routine (layout alone, and the whole ADD_TO_SCORE with its scene
// items and fitting), and the cost of one PLAY_NOTE on the score.
#include "engraving/ScoreEngraver.h"
#include "engraving/TeacherFingering.h"
#include "events/AppEvent.h"
#include "model/AppSettings.h"
#include "model/RoutineState.h"
#include "platform/display/Stage.h"
#include "platform/testing/ScopedPlatform.h"
#include "view/score/ScoreView.h"

#include <QApplication>

#include <array>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace velmora {
namespace {

// A routine of 1000 notes in 4/4: eighths beamed in pairs, with ledger lines, accidentals,
// ties, dots, rests and a chord now and then, as the routine reader lays them out.
struct LongRoutine {
    std::shared_ptr<pugi::xml_document> doc = std::make_shared<pugi::xml_document>();
    QList<ScoreEntry> entries;

    LongRoutine() {
        pugi::xml_node root = doc->append_child("entries");
        auto add = [&](pugi::xml_node node, int startX) { entries.append({startX, node}); };
        pugi::xml_node clef = root.append_child("clef");
        clef.append_attribute("sign") = "G";
        clef.append_attribute("line") = "2";
        clef.append_attribute("octaveChange") = "";
        clef.append_attribute("fifths") = "2";
        add(clef, 0);
        pugi::xml_node time = root.append_child("time");
        time.append_attribute("beats") = "4";
        time.append_attribute("type") = "4";
        time.append_attribute("symbol") = "";
        add(time, 32);
        const char* steps = "CDEFGAB";
        int measureStart = 0;
        for (int i = 0; i < 1000; ++i) {
            const int inMeasure = i % 8;
            const int x = measureStart + 100 + inMeasure * 34;
            pugi::xml_node note = root.append_child("note");
            note.append_attribute("x") = x;
            note.append_attribute("fret") = i % 8;
            note.append_attribute("string") = 1 + i % 4;
            note.append_attribute("easyFret") = -1;
            note.append_attribute("easyString") = -1;
            if (i % 50 == 49) {
                note.append_child("rest");
                note.append_child("type").text() = "eighth";
            } else {
                pugi::xml_node pitch = note.append_child("pitch");
                const std::string step(1, steps[i % 7]);
                pitch.append_child("step").text() = step.c_str();
                // About one note in four outside the key, so that it takes an accidental.
                if (i % 4 == 1)
                    pitch.append_child("alter").text() = i % 8 == 1 ? -1 : 1;
                pitch.append_child("octave").text() = 3 + (i / 7) % 3;
                note.append_child("type").text() = "eighth";
                pugi::xml_node stem = note.append_child("stem");
                stem.text() = i % 16 < 8 ? "up" : "down";
                stem.append_attribute("default-y") = i % 16 < 8 ? 10 : -50;
                pugi::xml_node beam = note.append_child("beam");
                beam.append_attribute("number") = 1;
                beam.text() = i % 2 ? "end" : "begin";
                if (i % 10 == 3)
                    note.append_child("dot");
                if (i % 24 == 4)
                    note.append_child("tie").append_attribute("type") = "start";
                if (i % 24 == 5)
                    note.append_child("tie").append_attribute("type") = "stop";
            }
            add(note, measureStart);
            if (inMeasure == 7) {
                measureStart += 400;
                add(root.append_child("measure"), measureStart);
            }
        }
    }
};

const LongRoutine& routine() {
    static const LongRoutine r;
    return r;
}

void BM_EngraveLayout1000Notes(benchmark::State& state) {
    score::EngraveOptions options;
    options.stringsNo = 4;
    score::StemMemory stem;
    const score::ScoreEngraver engraver(options);
    for (auto _ : state) {
        score::ScoreLayout layout = engraver.engrave(routine().entries, stem);
        benchmark::DoNotOptimize(layout);
    }
}
BENCHMARK(BM_EngraveLayout1000Notes)->Unit(benchmark::kMillisecond);

// The teacher's fingering of N notes on the violin, strings chosen: a melody walking up and
// down the whole fingerboard (G3 to E7) as the table places it, a double stop every 16 notes
// and a rest every 50.
void BM_TeacherFingering(benchmark::State& state) {
    const score::TeacherFingering::Strings violin{{76, 69, 62, 55}, 25};
    std::vector<score::TeacherFingering::Stop> stops;
    const int n = int(state.range(0));
    auto tabled = [&](int pitch, int chord) {
        score::TeacherFingering::Stop s;
        for (int k = 0; k < 4; ++k) {
            const int fret = pitch - violin.open[std::size_t(k)];
            if (fret >= 0 && fret < violin.frets && (s.fret < 0 || fret < s.fret)) {
                s.string = k + 1;
                s.fret = fret;
            }
        }
        s.chord = chord;
        return s;
    };
    constexpr std::array<int, 7> kMajor = {0, 2, 4, 5, 7, 9, 11};
    int chord = 0;
    for (int i = 0; int(stops.size()) < n; ++i) {
        const int degree = i % 54 < 27 ? i % 54 : 54 - i % 54; // up and down the scale
        const int pitch = 55 + 12 * (degree / 7) + kMajor[std::size_t(degree % 7)];
        if (i % 50 == 49) {
            stops.push_back({});
        } else if (i % 16 == 15 && pitch + 9 <= 100) {
            ++chord;
            score::TeacherFingering::Stop low = tabled(pitch, chord);
            const score::TeacherFingering::Stop high = tabled(pitch + 9, chord);
            if (low.string == high.string) { // the low note one string down
                low.string += 1;
                low.fret = pitch - violin.open[std::size_t(low.string - 1)];
            }
            stops.push_back(low);
            stops.push_back(high);
        } else {
            stops.push_back(tabled(std::min(pitch, 100), 0));
        }
    }
    for (auto _ : state) {
        auto placed = score::TeacherFingering::place(stops, violin);
        benchmark::DoNotOptimize(placed);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TeacherFingering)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// LESSON then ADD_TO_SCORE on a view on the stage: layout, scene items, fitting.
void BM_AddToScore1000Notes(benchmark::State& state) {
    ScopedPlatform platform;
    Stage stage;
    stage.setSize(1280, 800);
    auto* view = stage.addChild(new ScoreView());
    RoutineState::scoreXML = routine().entries;
    RoutineState::stringsNo = 4;
    RoutineState::stringOffset = 1;
    for (auto _ : state) {
        state.PauseTiming();
        stage.dispatchEvent(AppEvent(AppEvent::LESSON)); // frees the previous staves
        view->drawBck(300);
        state.ResumeTiming();
        stage.dispatchEvent(AppEvent(AppEvent::ADD_TO_SCORE));
    }
}
BENCHMARK(BM_AddToScore1000Notes)->Unit(benchmark::kMillisecond);

// One PLAY_NOTE: cursor colour and tween, and the slide manner's scroll.
void BM_PlayNote(benchmark::State& state) {
    ScopedPlatform platform;
    Stage stage;
    stage.setSize(1280, 800);
    auto* view = stage.addChild(new ScoreView());
    RoutineState::scoreXML = routine().entries;
    RoutineState::stringsNo = 4;
    RoutineState::stringOffset = 1;
    stage.dispatchEvent(AppEvent(AppEvent::LESSON));
    view->drawBck(300);
    stage.dispatchEvent(AppEvent(AppEvent::ADD_TO_SCORE));
    AppSettings::scrollType = 1;
    int i = 0;
    for (auto _ : state) {
        RoutineNote note;
        note.x = 100 + (i++ % 1000) * 50;
        stage.dispatchEvent(AppEvent(AppEvent::PLAY_NOTE, note));
        state.PauseTiming();
        platform.advance(std::chrono::milliseconds(16)); // a frame of the tweens
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlayNote)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace velmora

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
