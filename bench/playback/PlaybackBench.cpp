// Reading, fingering and sequencing of long routines, as on ROUTINE_LOADED.
#include "routine/RoutineProcessor.h"

#include <benchmark/benchmark.h>
#include <sstream>
#include <string>

namespace {

using namespace velmora;

// A violin routine of `notes` eighth notes in 4/4, every third beat a double stop (two chord
// notes), with its tablature part: scale runs over the four strings.
std::string routineXml(int notes) {
    struct Place {
        const char* step;
        int octave;
        int string;
        int fret;
    };
    static const Place places[] = {{"G", 3, 4, 0}, {"A", 3, 4, 2}, {"B", 3, 4, 4}, {"C", 4, 4, 5},
                                   {"D", 4, 3, 0}, {"E", 4, 3, 2}, {"F", 4, 3, 3}, {"G", 4, 3, 5},
                                   {"A", 4, 2, 0}, {"B", 4, 2, 2}, {"C", 5, 2, 3}, {"D", 5, 2, 5},
                                   {"E", 5, 1, 0}, {"F", 5, 1, 1}, {"G", 5, 1, 3}, {"A", 5, 1, 5}};
    std::ostringstream notation, tab;
    int inMeasure = 0, measure = 1, written = 0;
    auto open = [&] {
        notation << "<measure number=\"" << measure << "\" width=\"300\">";
        tab << "<measure number=\"" << measure << "\">";
        if (measure == 1) {
            notation << "<attributes><divisions>2</divisions><key><fifths>0</fifths></key><time>"
                        "<beats>4</beats><beat-type>4</beat-type></time><clef><sign>G</sign>"
                        "<line>2</line></clef></attributes>";
            tab << "<attributes><staff-details><staff-lines>4</staff-lines>";
            const char* tuning[] = {"G", "D", "A", "E"};
            const int octaves[] = {3, 4, 4, 5};
            for (int l = 0; l < 4; ++l)
                tab << "<staff-tuning line=\"" << l + 1 << "\"><tuning-step>" << tuning[l]
                    << "</tuning-step><tuning-octave>" << octaves[l]
                    << "</tuning-octave></staff-tuning>";
            tab << "</staff-details></attributes>";
        }
    };
    auto note = [&](const Place& p, bool chord, int x) {
        notation << "<note default-x=\"" << x << "\">" << (chord ? "<chord/>" : "")
                 << "<pitch><step>" << p.step << "</step><octave>" << p.octave
                 << "</octave></pitch><duration>1</duration><type>eighth</type>"
                 << "<stem>up</stem></note>";
        tab << "<note>" << (chord ? "<chord/>" : "") << "<pitch><step>" << p.step
            << "</step><octave>" << p.octave << "</octave></pitch><duration>1</duration>"
            << "<notations><technical><string>" << p.string << "</string><fret>" << p.fret
            << "</fret></technical></notations></note>";
        ++written;
    };
    open();
    for (int k = 0; written < notes; ++k) {
        if (inMeasure == 8) {
            notation << "</measure>";
            tab << "</measure>";
            ++measure;
            inMeasure = 0;
            open();
        }
        const Place& p = places[k % 12];
        note(p, false, 20 + inMeasure * 34);
        if (k % 3 == 2 && written < notes)
            note(places[k % 12 + 4], true, 20 + inMeasure * 34); // a string higher
        ++inMeasure;
    }
    notation << "</measure>";
    tab << "</measure>";
    return "<?xml version=\"1.0\"?><score-partwise><part-list/><part id=\"P1\">" + notation.str() +
           "</part><part id=\"P2\">" + tab.str() + "</part></score-partwise>";
}

void runProcess(benchmark::State& state, bool lessonTuning) {
    const std::string xml = routineXml(int(state.range(0)));
    pugi::xml_document document;
    document.load_string(xml.c_str());
    RoutineOptions options;
    options.fretlimit = "8";
    options.easyOn = true;
    if (lessonTuning)
        options.tuning = "G3-D4-A4-E5"; // the search fills the only fingering
    for (auto _ : state) {
        auto r = RoutineProcessor::process(document, options, 72);
        if (!r.ok() || !r.value().sequence)
            state.SkipWithError("routine did not process");
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The routine's own tuning: file positions kept, easy fingering searched.
void BM_ProcessRoutineFileTuning(benchmark::State& state) {
    runProcess(state, false);
}
// A tuning from the lesson tree: every position comes from the search.
void BM_ProcessRoutineLessonTuning(benchmark::State& state) {
    runProcess(state, true);
}

// Parsing the file text too, as the store hands it over.
void BM_ParseAndProcessRoutine(benchmark::State& state) {
    const std::string xml = routineXml(int(state.range(0)));
    RoutineOptions options;
    options.fretlimit = "8";
    for (auto _ : state) {
        pugi::xml_document document;
        document.load_string(xml.c_str());
        auto r = RoutineProcessor::process(document, options, 72);
        benchmark::DoNotOptimize(r);
    }
}

BENCHMARK(BM_ProcessRoutineFileTuning)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProcessRoutineLessonTuning)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseAndProcessRoutine)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
