#include "practice/WaitMode.h"

#include "controller/PlayerController.h"
#include "events/AppEvent.h"
#include "model/RoutineState.h"
#include "platform/EventStage.h"
#include "platform/Platform.h"
#include "practice/ExpectedNotes.h"
#include "practice/TakeStore.h"
#include "practice/WaitTunables.h"
#include "routine/MeasureMap.h"
#include "routine/NoteSchedule.h"
#include "routine/PracticeState.h"

#include <algorithm>
#include <utility>

namespace velmora {

namespace {
constexpr int kMicrophoneRate = 44100; // every microphone delivers this
} // namespace

WaitMode::WaitMode(const PlayerController& player, Microphone* microphone)
    : _player(player), _microphone(microphone),
      _heard(std::size_t(kMicrophoneRate * wait::kCarriedSound.count() / 1000)) {}

WaitMode::~WaitMode() {
    stopFollowing();
    if (_stage)
        _stage->removeEventListeners(this);
}

void WaitMode::attach(EventStage& stage) {
    if (_stage)
        return;
    _stage = &stage;
    stage.listen<AppEvent>(this, AppEvent::WAIT_FOR_ME,
                           [this](const AppEvent& e) { onWaitForMe(e); });
    stage.listen<AppEvent>(this, AppEvent::PLAY, [this](const AppEvent&) { onPlay(); });
    stage.listen<AppEvent>(this, AppEvent::STOP, [this](const AppEvent&) { stopFollowing(); });
    stage.listen<AppEvent>(this, AppEvent::LESSON, [this](const AppEvent&) { stopFollowing(); });
}

void WaitMode::dispatch(const QString& type) {
    if (_stage)
        _stage->dispatchEvent(AppEvent(type));
}

void WaitMode::onWaitForMe(const AppEvent& event) {
    const bool on = event.data().toBool();
    if (on == _on)
        return;
    _on = on;
    if (!on && isFollowing()) {
        stopFollowing();
        dispatch(AppEvent::STOP);
    }
    dispatch(AppEvent::WAITING);
}

void WaitMode::onPlay() {
    stopFollowing();
    if (!_on || !_player.sequence() || !_microphone)
        return;
    const std::vector<listening::ExpectedNote> expected = expectedNotes(_player, RoutineState::bpm);
    if (expected.empty())
        return;
    if (Platform::installed())
        _referenceHz = TakeStore(Platform::files()).settings().referenceHz;
    _follower = std::make_unique<listening::NoteFollower>(expected, kMicrophoneRate, _referenceHz);
    _stepSeconds.assign(_follower->steps().size(), 0.0);
    choosePassage();
    if (_firstStep > 0)
        _follower->jumpTo(_firstStep);
    hearCarriedSound();
    _passFrom = _follower->samplesWritten();
    _movedAt = _passFrom;
    _tap = _microphone->start([this](std::span<const float> block) { onBlock(block); });
    announce();
}

void WaitMode::choosePassage() {
    const auto& steps = _follower->steps();
    _firstStep = 0;
    _lastStep = int(steps.size()) - 1;
    _passage = false;
    if (!PracticeState::hasPassage())
        return;
    const MeasureMap measures(RoutineState::scoreXML);
    const int last =
        PracticeState::lastMeasure > 0 ? PracticeState::lastMeasure : measures.measureCount();
    const std::optional<MeasureMap::NoteRange> range =
        measures.notes(PracticeState::firstMeasure, last);
    if (!range)
        return;
    int first = -1;
    int end = -1;
    for (int i = 0; i < int(steps.size()); ++i) {
        const int note = steps[std::size_t(i)].front().note;
        if (note >= range->first && note < range->first + range->count) {
            if (first < 0)
                first = i;
            end = i;
        }
    }
    // A passage of rests alone: the whole routine, as playback does.
    if (first < 0)
        return;
    _firstStep = first;
    _lastStep = end;
    _passage = true;
}

void WaitMode::hearCarriedSound() {
    const std::int64_t ended = std::exchange(_endedAtMs, -1);
    if (ended < 0 || !Platform::installed() ||
        Platform::clock().now() - ended > wait::kCarriedWithin.count())
        return;
    // The sound heard last, at the first step: what it moves past counts as the note before,
    // and the first step waits again.
    std::vector<float> carried;
    carried.reserve(_heardCount);
    for (std::size_t i = 0; i < _heardCount; ++i)
        carried.push_back(_heard[(_heardAt + i) % _heard.size()]);
    _follower->write(carried);
    if (_follower->current() != _firstStep)
        _follower->jumpTo(_firstStep);
}

void WaitMode::onBlock(std::span<const float> block) {
    if (!_follower)
        return;
    for (const float x : block) {
        _heard[(_heardAt + _heardCount) % _heard.size()] = x;
        if (_heardCount < _heard.size())
            ++_heardCount;
        else
            _heardAt = (_heardAt + 1) % _heard.size();
    }
    bool moved = false;
    bool ended = false;
    for (const listening::NoteFollower::Move& m : _follower->write(block)) {
        _stepSeconds[std::size_t(m.step)] = double(m.atSample - _movedAt) / kMicrophoneRate;
        _movedAt = m.atSample;
        moved = true;
        if (m.step >= _lastStep) {
            ended = true;
            break;
        }
    }
    if (ended) {
        endPass();
        return;
    }
    if (moved) {
        announce();
        return;
    }
    const std::int64_t told =
        _follower->samplesOnCurrent() * 1000 / kMicrophoneRate / wait::kTellEvery.count();
    if (told != _lastTold) {
        _lastTold = told;
        dispatch(AppEvent::WAITING);
    }
}

void WaitMode::announce() {
    const auto& steps = _follower->steps();
    const int at = _follower->current();
    const QList<RoutineNote>& notes = _player.notes();
    auto send = [&](const QString& type, int step) {
        if (step >= int(steps.size()))
            return;
        for (const listening::ExpectedNote& e : steps[std::size_t(step)]) {
            if (e.note >= 0 && e.note < notes.size() && _stage)
                _stage->dispatchEvent(AppEvent(type, notes[qsizetype(e.note)]));
        }
    };
    send(AppEvent::PLAY_NOTE, at);
    // The note after the passage's last is its first again with Loop, else none.
    if (at < _lastStep)
        send(AppEvent::NEXT_NOTE, at + 1);
    else if (_passage && PracticeState::loop)
        send(AppEvent::NEXT_NOTE, _firstStep);
    _lastTold = 0;
    dispatch(AppEvent::WAITING);
}

void WaitMode::endPass() {
    _lastSeconds = double(_movedAt - _passFrom) / kMicrophoneRate;
    std::vector<NoteTime> times;
    for (int i = _firstStep; i <= _lastStep; ++i) {
        const int note = _follower->steps()[std::size_t(i)].front().note;
        times.push_back({note, nameOf(note), _stepSeconds[std::size_t(i)]});
    }
    std::stable_sort(times.begin(), times.end(),
                     [](const NoteTime& a, const NoteTime& b) { return a.seconds > b.seconds; });
    times.resize(std::min(times.size(), std::size_t(wait::kLongestShown)));
    _longest = std::move(times);
    if (_passage && PracticeState::loop) {
        // The passage again from its first note, the microphone heard on.
        _follower->jumpTo(_firstStep);
        _passFrom = _movedAt;
        announce();
        return;
    }
    finish();
}

void WaitMode::finish() {
    stopFollowing();
    if (Platform::installed())
        _endedAtMs = Platform::clock().now();
    dispatch(AppEvent::COMPLETE);
}

void WaitMode::stopFollowing() {
    const bool was = _tap != 0;
    if (_tap != 0 && _microphone)
        _microphone->stop(_tap);
    _tap = 0;
    _follower.reset();
    if (was)
        dispatch(AppEvent::WAITING);
}

int WaitMode::waitingNote() const {
    if (!_follower || _follower->done())
        return -1;
    return _follower->steps()[std::size_t(_follower->current())].front().note;
}

double WaitMode::secondsOnNote() const {
    return _follower ? double(_follower->samplesOnCurrent()) / kMicrophoneRate : 0.0;
}

QString WaitMode::nameOf(int note) const {
    const QList<RoutineNote>& notes = _player.notes();
    return note >= 0 && note < notes.size() ? NoteSchedule::nameOf(notes[qsizetype(note)])
                                            : QString();
}

QString WaitMode::waitingText() const {
    if (!_follower || _follower->done())
        return {};
    QStringList names;
    for (const listening::ExpectedNote& e : _follower->steps()[std::size_t(_follower->current())])
        names.push_back(nameOf(e.note));
    return QStringLiteral("Waiting for %1").arg(names.join(QStringLiteral(" or ")));
}

QString WaitMode::summaryText() const {
    if (_longest.empty())
        return {};
    QStringList longest;
    for (const NoteTime& t : _longest)
        longest.push_back(QStringLiteral("%1 %2 s").arg(t.name).arg(t.seconds, 0, 'f', 1));
    return QStringLiteral("The routine took %1 s. Longest: %2")
        .arg(_lastSeconds, 0, 'f', 1)
        .arg(longest.join(QStringLiteral(", ")));
}

} // namespace velmora
