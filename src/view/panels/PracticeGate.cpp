#include "view/panels/PracticeGate.h"

#include "controller/PlayerController.h"
#include "events/AppEvent.h"
#include "listening/TakeAssessor.h"
#include "model/RoutineState.h"
#include "platform/EventStage.h"
#include "routine/NoteSchedule.h"
#include "routine/PlaybackTunables.h"
#include "routine/PracticeState.h"
#include "routine/PracticeTunables.h"
#include "synth/SynthTunables.h"

#include <cmath>

namespace velmora {

namespace {
constexpr int kRate = 44100; // what every microphone delivers
}

PracticeGate::PracticeGate(EventStage& stage, PlayerController& player, Microphone* microphone)
    : _stage(stage), _player(player), _microphone(microphone) {
    _stage.listen<AppEvent>(this, AppEvent::COMPLETE, [this](const AppEvent&) { onComplete(); });
    _stage.listen<AppEvent>(this, AppEvent::STOP, [this](const AppEvent&) { onStop(); });
}

PracticeGate::~PracticeGate() {
    _stage.removeEventListeners(this);
    if (_microphone && _tap)
        _microphone->stop(_tap);
}

bool PracticeGate::start() {
    if (!_microphone || !PracticeState::planOn || !PracticeState::plan.gated ||
        _player.notes().isEmpty())
        return false;
    waitForMeOff();
    _running = true;
    _done = false;
    _pass = 0;
    _scored = 0;
    _step = 0;
    _lastScore.reset();
    playPass();
    return true;
}

// Each pass is heard played in time: "Wait for me" goes off (its PLAY would play nothing). A
// following it ends sends STOP, which ends the plan when it runs.
void PracticeGate::waitForMeOff() {
    if (_player.waitsForMe())
        _stage.dispatchEvent(AppEvent(AppEvent::WAIT_FOR_ME, false));
}

void PracticeGate::playPass() {
    waitForMeOff();
    if (!_running)
        return;
    ++_pass;
    _player.setGateStep(_step);
    _bpm = PracticePlan::bpmAt(RoutineState::bpm, PracticeState::plan.percentOfStep(_step));
    _take.clear();
    _previousMode = _player.soundMode();
    // The music rests while the learner plays it; the clicks stay.
    _stage.dispatchEvent(AppEvent(AppEvent::METRONOME, playback::kSoundMetro));
    _tap = _microphone->start([this](std::span<const float> block) {
        _take.insert(_take.end(), block.begin(), block.end());
    });
    _inPass = true;
    _stage.dispatchEvent(AppEvent(AppEvent::PLAY));
    _player.silenceDrone(true);
    changed();
}

double PracticeGate::scoreTake() const {
    const auto& sequence = _player.passageSequence();
    const std::vector<double> tempi = _player.passBpm();
    if (!sequence || tempi.empty())
        return 0;
    const double bpm = tempi.front();
    const std::vector<ScheduledNote> schedule =
        NoteSchedule::of(*sequence, _player.stringsNo(), _player.notes());
    std::vector<listening::ExpectedNote> expected;
    for (const ScheduledNote& s : schedule)
        expected.push_back({s.note, s.key, NoteSchedule::secondsOf(s.startTick, bpm),
                            NoteSchedule::secondsOf(s.lengthTicks, bpm), s.chordIndex});
    if (expected.empty())
        return 0;
    listening::AssessOptions options;
    const int beatType = RoutineState::beatType > 0 ? RoutineState::beatType : 4;
    for (const std::int64_t tick : NoteSchedule::clickTicks(
             synth::config::kTicksPerWhole / beatType, sequence->lengthTicks()))
        options.clicks.push_back(NoteSchedule::secondsOf(tick, bpm));
    const listening::Assessment heard =
        listening::TakeAssessor::assess(_take, kRate, expected, options);
    int good = 0;
    for (const listening::NoteAssessment& n : heard.notes)
        if (n.played && n.cents && n.timingMs && std::abs(*n.cents) <= practice::kInTuneCents &&
            std::abs(*n.timingMs) <= practice::kOnTimeMs)
            ++good;
    return double(good) / double(heard.notes.size());
}

void PracticeGate::onComplete() {
    if (!_running || !_inPass)
        return;
    _inPass = false;
    if (_microphone && _tap)
        _microphone->stop(_tap);
    _tap = 0;
    _stage.dispatchEvent(AppEvent(AppEvent::METRONOME, _previousMode));
    const double score = scoreTake();
    _lastScore = score;
    ++_scored;
    const PracticePlan& plan = PracticeState::plan;
    const int last = plan.tempoSteps() - 1;
    if (_step == last && score >= practice::kStepUpShare) {
        _running = false;
        _done = true;
        changed();
        return;
    }
    _step = plan.stepAfter(_step, score);
    changed();
    _next.singleShot(
        kPause,
        [this] {
            if (_running)
                playPass();
        },
        this);
}

void PracticeGate::onStop() {
    if (!_running)
        return;
    stop();
}

void PracticeGate::stop() {
    const bool inPass = _inPass;
    _running = false;
    _inPass = false;
    _next.stop();
    if (_microphone && _tap)
        _microphone->stop(_tap);
    _tap = 0;
    if (inPass)
        _stage.dispatchEvent(AppEvent(AppEvent::METRONOME, _previousMode));
    changed();
}

void PracticeGate::changed() {
    if (_onChange)
        _onChange();
}

} // namespace velmora
