#include "view/panels/PracticePanel.h"

#include "assets/buttons/Close.h"
#include "controller/DataController.h"
#include "controller/PlayerController.h"
#include "controller/PlayerControllerSynth.h"
#include "events/AppEvent.h"
#include "listening/AssessTunables.h"
#include "listening/TakeAssessor.h"
#include "model/AppSettings.h"
#include "model/RoutineState.h"
#include "platform/Audio.h"
#include "platform/Platform.h"
#include "platform/display/Stage.h"
#include "practice/TakeStore.h"
#include "practice/WaitMode.h"
#include "routine/NoteSchedule.h"
#include "ui/Label.h"
#include "view/panels/PracticeButton.h"
#include "view/panels/PracticePlanView.h"
#include "view/panels/TuneView.h"
#include "view/score/AssessmentLayer.h"

#include <QDateTime>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace velmora {

using namespace std::chrono_literals;

namespace {
constexpr int kRate = 44100;
constexpr std::int64_t kClickTicks = 480; // the metronome clicks every quarter note
constexpr int kMetroOnly = 1;             // the sound mode that keeps the clicks alone
constexpr std::size_t kLongestTake = std::size_t(kRate) * 60 * 10;
constexpr std::chrono::milliseconds kFollowPeriod{20};
constexpr int kMeasureClicks = 4;
constexpr double kMeasureRise = 8.0;    // a click is heard where the level jumps this many times
constexpr double kLongestLatency = 0.5; // seconds
constexpr int kListedTakes = 5;         // the newest takes of the routine, listed
constexpr double kTakesY = 116;         // the takes list's top in the Listen Back view
constexpr double kTakesRight = 620;     // the list's right edge (the latency row is beyond)
constexpr double kTakesGap = 6;         // between the list's last row and the "Wait for me" row
constexpr double kPageWidth = 80;       // "Newer" and "Older"
constexpr double kContentWidth = 1160;
constexpr double kContentHeight = 300;
constexpr double kReferenceStep = 1;
constexpr int kLatencyStep = 10;
constexpr double kWaitY = 240; // the "Wait for me" row
const QString kNoMicrophone = QStringLiteral("No microphone: Listen Back and Tune need one.");

QString clickBar(int beats) {
    QString text = QStringLiteral("v3l8o3cr");
    for (int i = 1; i < beats; ++i)
        text += QStringLiteral("o5ar");
    return text;
}

Label* addLabel(DisplayObject* parent, const QString& text, int size, double x, double y,
                unsigned colour = 0xFFFFFF, int width = 0) {
    auto* label = new Label(text, colour, size, width, width > 0, false, QStringLiteral("left"));
    label->setAcceptedMouseButtons(Qt::NoButton);
    parent->addChild(label);
    label->setPos(x, y);
    return label;
}

} // namespace

QString PracticePanel::summaryText(const listening::AssessmentSummary& s) {
    QString text = QStringLiteral("%1 of %2 played, %3 in tune, %4 on time")
                       .arg(s.played)
                       .arg(s.notes)
                       .arg(s.inTune)
                       .arg(s.onTime);
    if (s.medianAbsCents)
        text += QStringLiteral("; typically %1 cents off").arg(std::lround(*s.medianAbsCents));
    if (s.medianAbsTimingMs)
        text += QStringLiteral(", %1 ms").arg(std::lround(*s.medianAbsTimingMs));
    return text;
}

PracticePanel::PracticePanel(Services services)
    : ModalPanel(&AppSettings::practiceButton, OnPlay::Stay), _services(services),
      _tracker(kRate, listening::kTuneLowestHz) {
    setName(QStringLiteral("practicePanel"));
    _backdrop = addChild(new DisplayObject);
    _content = addChild(new DisplayObject);
    _content->setName(QStringLiteral("content"));
    addLabel(_content, QStringLiteral("Practice"), 24, 0, 0);
    _listenTab = _content->addChild(new PracticeButton(QStringLiteral("Listen Back"), 140,
                                                       [this] { showView(View::ListenBack); }));
    _listenTab->setPos(140, 0);
    _tuneTab = _content->addChild(
        new PracticeButton(QStringLiteral("Tune"), 100, [this] { showView(View::Tune); }));
    _tuneTab->setPos(290, 0);
    _planTab = _content->addChild(
        new PracticeButton(QStringLiteral("Plan"), 100, [this] { showView(View::Plan); }));
    _planTab->setPos(400, 0);
    _close = _content->addChild(new Close);
    _close->setPos(kContentWidth - Close::kSize, -10);
    _close->setOnClick([this] { close(); });

    // Listen Back
    _listenBack = _content->addChild(new DisplayObject);
    _listenBack->setName(QStringLiteral("listenBack"));
    _listenBack->setPos(0, 50);
    _record = _listenBack->addChild(
        new PracticeButton(QStringLiteral("Record"), 110, [this] { record(); }));
    _again = _listenBack->addChild(
        new PracticeButton(QStringLiteral("Again"), 100, [this] { record(); }));
    _hear = _listenBack->addChild(
        new PracticeButton(QStringLiteral("Hear my take"), 150, [this] { hearTake(); }));
    _record->setPos(0, 0);
    _again->setPos(120, 0);
    _hear->setPos(230, 0);
    _status = addLabel(_listenBack,
                       QStringLiteral("Press Record: one bar of clicks, then play the "
                                      "routine."),
                       18, 400, 4);
    _summary = addLabel(_listenBack, QString(), 18, 0, 44, 0x00AEEF);
    _legend = _listenBack->addChild(new DisplayObject);
    _legend->setName(QStringLiteral("legend"));
    _legend->setPos(0, 80);
    const struct {
        NoteGrade grade;
        const char* text;
    } keys[] = {{NoteGrade::Good, "In tune and on time"},
                {NoteGrade::Close, "A little off"},
                {NoteGrade::Off, "Clearly off"}};
    double x = 0;
    for (const auto& key : keys) {
        Graphics& g = _legend->graphics();
        g.beginFill(QColor::fromRgb(AssessmentLayer::colourOf(key.grade)));
        g.drawCircle(x + 9, 11, 9);
        g.endFill();
        Label* l = addLabel(_legend, QString::fromLatin1(key.text), 16, x + 24, 0);
        x += 24 + l->width() + 30;
    }
    addLabel(_legend, QStringLiteral("cents above the note, early or late under it"), 16, x, 0,
             0xBBBBBB);
    // The earlier takes: a heading, then as many rows, one line each, as fit above the "Wait
    // for me" row; "Newer" and "Older" on their right page through the rest.
    _takes = addLabel(_listenBack, QStringLiteral("Earlier takes:"), 15, 0, kTakesY, 0xDDDDDD);
    _newerTakes =
        _listenBack->addChild(new PracticeButton(QStringLiteral("Newer"), kPageWidth, [this] {
            showTakes(_firstTake - int(_takeRows.size()));
        }));
    _olderTakes =
        _listenBack->addChild(new PracticeButton(QStringLiteral("Older"), kPageWidth, [this] {
            showTakes(_firstTake + int(_takeRows.size()));
        }));
    const double rowsBottom = kWaitY - _listenBack->y() - kTakesGap;
    const double buttonHeight = _olderTakes->boundingRect().height();
    _newerTakes->setPos(kTakesRight - kPageWidth, kTakesY - 4);
    _olderTakes->setPos(kTakesRight - kPageWidth, rowsBottom - buttonHeight);
    // Rows a line apart, their fields' margins overlapping as a text's lines do.
    const double margin = _takes->document()->documentMargin();
    const double pitch = _takes->height() - 2 * margin;
    const int rows = std::max(1, int((rowsBottom - margin - kTakesY) / pitch) - 1);
    for (int i = 0; i < rows; ++i)
        _takeRows.append(
            addLabel(_listenBack, QString(), 15, 0, kTakesY + (i + 1) * pitch, 0xDDDDDD));
    _latencyLabel = addLabel(_listenBack, QString(), 16, 680, 116);
    auto* later = _listenBack->addChild(new PracticeButton(
        QStringLiteral("+"), 34, [this] { setLatencyMs(_latencyMs + kLatencyStep); }));
    auto* sooner = _listenBack->addChild(new PracticeButton(
        QStringLiteral("-"), 34, [this] { setLatencyMs(_latencyMs - kLatencyStep); }));
    sooner->setPos(840, 112);
    later->setPos(880, 112);
    _measure = _listenBack->addChild(
        new PracticeButton(QStringLiteral("Measure"), 110, [this] { measureLatency(); }));
    _measure->setPos(930, 112);

    // Tune
    _tuneView = _content->addChild(new TuneView);
    _tuneView->setPos(0, 40);

    // The reference pitch, shared by both views.
    _referenceLabel = addLabel(_content, QString(), 16, 680, 210);
    auto* higher = _content->addChild(new PracticeButton(
        QStringLiteral("+"), 34, [this] { setReferenceHz(_referenceHz + kReferenceStep); }));
    auto* lower = _content->addChild(new PracticeButton(
        QStringLiteral("-"), 34, [this] { setReferenceHz(_referenceHz - kReferenceStep); }));
    lower->setPos(840, 206);
    higher->setPos(880, 206);

    // "Wait for me", shared by the views: a row under the plan's, the summary on its right under
    // the reference pitch.
    if (_services.waitMode) {
        _waitSwitch =
            _content->addChild(new PracticeButton(QStringLiteral("Wait for me"), 150, [this] {
                // Not under the timing test, which needs the routine played in time.
                Stage* s = stage();
                if (s && !AppSettings::performButton)
                    s->dispatchEvent(AppEvent(AppEvent::WAIT_FOR_ME, !_services.waitMode->isOn()));
            }));
        _waitSwitch->setPos(0, kWaitY);
        _waitLabel = addLabel(_content, QString(), 16, 165, kWaitY + 4);
        _waitTime = addLabel(_content, QString(), 16, 330, kWaitY + 4, 0x00AEEF);
        _waitSummary = addLabel(_content, QString(), 16, 680, kWaitY + 4, 0x00AEEF);
        refreshWait();
    }

    _microphone = Platform::microphone();
    // The practice plan of a passage.
    _planView = _content->addChild(new PracticePlanView(_services.player, _microphone));
    _planView->setPos(0, 50);
    refreshSettings();
    _again->setEnabled(false);
    _hear->setEnabled(false);
    if (!_microphone) {
        _record->setEnabled(false);
        _measure->setEnabled(false);
        _status->setText(kNoMicrophone);
    }
    showView(View::ListenBack);
}

PracticePanel::~PracticePanel() {
    stopListening();
    stopPlayback();
}

void PracticePanel::layout(Stage& stage) {
    const QList<double>& board = AppSettings::fretBoardPosition;
    const double top = board.size() >= 3 ? board[0] : stage.stageHeight() / 2;
    const double height = board.size() >= 3 ? board[2] : stage.stageHeight() / 2;
    const double width = stage.stageWidth();
    Graphics& g = _backdrop->graphics();
    g.clear();
    g.beginFill(Qt::black, 0.9);
    g.drawRect(0, 0, width, height);
    g.endFill();
    setPos(0, top);
    const double scale =
        std::min({1.0, (width - 40) / kContentWidth, (height - 20) / kContentHeight});
    _content->setScaleX(scale);
    _content->setScaleY(scale);
    _content->setPos(20, 10);
}

void PracticePanel::refreshWait() {
    const WaitMode* wait = _services.waitMode;
    if (!wait)
        return;
    _waitSwitch->setSelected(wait->isOn());
    _waitLabel->setText(wait->waitingText());
    _waitTime->setText(
        wait->isFollowing()
            ? QStringLiteral("%1 s on this note").arg(wait->secondsOnNote(), 0, 'f', 1)
            : QString());
    // The last end's summary, also while the next routine or pass is followed.
    _waitSummary->setText(wait->isOn() ? wait->summaryText() : QString());
}

void PracticePanel::onJoinedStage(Stage& stage) {
    if (_services.waitMode) {
        stage.listen<AppEvent>(this, AppEvent::WAITING, [this](const AppEvent&) { refreshWait(); });
        refreshWait();
    }
    stage.listen<AppEvent>(this, AppEvent::PROGRESS, [this](const AppEvent& e) {
        if (_state == State::Recording && e.data().toDouble() >= 1.0)
            finishRecording();
    });
    stage.listen<AppEvent>(this, AppEvent::STOP, [this](const AppEvent&) {
        if (_state == State::CountingIn || _state == State::Recording)
            abandon(QStringLiteral("Stopped before the end: press Record to try again."));
    });
    stage.listen<AppEvent>(this, AppEvent::LESSON, [this](const AppEvent&) {
        if (_state == State::CountingIn || _state == State::Recording)
            abandon(QStringLiteral("Another routine: press Record to try again."));
        listTakes();
    });
    listTakes();
    listen();
}

void PracticePanel::onClose() {
    if (_state == State::CountingIn || _state == State::Recording)
        abandon(QString());
    stopPlayback();
    stopListening();
    _beatTimer.stop();
    _measureTimer.stop();
}

void PracticePanel::showView(View view) {
    _view = view;
    _listenBack->setVisible(view == View::ListenBack);
    _tuneView->setVisible(view == View::Tune);
    _planView->setVisible(view == View::Plan);
    _planTab->setSelected(view == View::Plan);
    _listenTab->setSelected(view == View::ListenBack);
    _tuneTab->setSelected(view == View::Tune);
    if (view == View::Tune)
        _tracker.reset();
}

void PracticePanel::listen() {
    if (!_microphone || _tap)
        return;
    _microphone->setSilenceLevel(0);
    _microphone->setRate(kRate / 1000);
    _tap = _microphone->start([this](std::span<const float> samples) { onBlock(samples); });
}

void PracticePanel::stopListening() {
    if (_microphone && _tap)
        _microphone->stop(_tap);
    _tap = 0;
}

void PracticePanel::onBlock(std::span<const float> samples) {
    if (_state == State::Recording && _take.size() + samples.size() <= kLongestTake)
        _take.insert(_take.end(), samples.begin(), samples.end());
    if (_measuring)
        _measured.insert(_measured.end(), samples.begin(), samples.end());
    if (_view == View::Tune) {
        _tracker.write(samples);
        const int window = int(std::lround(listening::kTuneWindow.count() * 1e-6 * kRate));
        const listening::GuidedReading r =
            _tracker.readFree(window, listening::kTuneLowestHz, listening::kTuneHighestHz);
        _tuneView->showPitch(r.holdsNote ? std::optional<double>(r.hz) : std::nullopt,
                             _referenceHz);
    }
}

// --- Listen Back ---------------------------------------------------------------------------

void PracticePanel::record() {
    if (!_microphone || !_services.player || _state == State::CountingIn ||
        _state == State::Recording)
        return;
    stopPlayback();
    Stage* s = stage();
    if (!s)
        return;
    s->dispatchEvent(AppEvent(AppEvent::STOP));
    // The take is the routine played in time: "Wait for me" goes off (its PLAY would play
    // nothing and the recording would never reach the end).
    s->dispatchEvent(AppEvent(AppEvent::WAIT_FOR_ME, false));
    _take.clear();
    _assessment.reset();
    _summary->setText(QString());
    _modeBefore = _services.player->soundMode();
    // The capture starts afresh with the take (a recorded microphone plays from its start).
    stopListening();
    listen();
    const int beats = std::max(1, RoutineState::beats);
    if (_services.synth) {
        const synth::CompileResult compiled =
            synth::Synthesizer::compile(clickBar(beats).toStdString());
        if (compiled) {
            _services.synth->play(compiled.sequence());
            _services.synth->setTrackVoice(
                0, synth::Voice::preset(synth::Bank::Percussion, AppSettings::metronomeVoice));
        }
    }
    _state = State::CountingIn;
    _record->setEnabled(false);
    _again->setEnabled(false);
    _hear->setEnabled(false);
    countInBeat(1, beats);
}

void PracticePanel::countInBeat(int beat, int beats) {
    _status->setText(QString::number(beat));
    const auto period = std::chrono::milliseconds(
        std::lround(60000.0 / (RoutineState::bpm > 0 ? RoutineState::bpm : 120)));
    if (beat < beats)
        _beatTimer.singleShot(
            period, [this, beat, beats] { countInBeat(beat + 1, beats); }, this);
    else
        _beatTimer.singleShot(
            period, [this] { startRecording(); }, this);
}

void PracticePanel::startRecording() {
    Stage* s = stage();
    if (!s || _state != State::CountingIn)
        return;
    _state = State::Recording;
    _status->setText(QStringLiteral("Recording: play the routine."));
    s->dispatchEvent(AppEvent(AppEvent::METRONOME, kMetroOnly));
    s->dispatchEvent(AppEvent(AppEvent::PLAY));
}

void PracticePanel::finishRecording() {
    _state = State::Assessed;
    // Stopping here, at the end of the last note, keeps the control bar from moving on.
    if (Stage* s = stage()) {
        s->dispatchEvent(AppEvent(AppEvent::STOP));
        s->dispatchEvent(AppEvent(AppEvent::METRONOME, _modeBefore));
    }
    assessTake();
    keepTake();
    listTakes();
    _record->setEnabled(true);
    _again->setEnabled(true);
    _hear->setEnabled(!_take.empty());
}

void PracticePanel::abandon(const QString& why) {
    _beatTimer.stop();
    const bool recorded = _state == State::Recording;
    _state = State::Idle;
    _take.clear();
    if (recorded && stage())
        stage()->dispatchEvent(AppEvent(AppEvent::METRONOME, _modeBefore));
    if (!why.isEmpty())
        _status->setText(why);
    _record->setEnabled(_microphone != nullptr);
}

void PracticePanel::assessTake() {
    const PlayerController& player = *_services.player;
    std::vector<listening::ExpectedNote> expected;
    listening::AssessOptions options;
    options.referenceHz = _referenceHz;
    options.latency = _latencyMs / 1000.0;
    const double bpm = RoutineState::bpm;
    if (player.sequence()) {
        for (const ScheduledNote& n :
             NoteSchedule::of(*player.sequence(), player.stringTracks(), player.notes())) {
            expected.push_back(
                listening::ExpectedNote{n.note, n.key, NoteSchedule::secondsOf(n.startTick, bpm),
                                        NoteSchedule::secondsOf(n.lengthTicks, bpm), n.chordIndex});
        }
        for (const std::int64_t tick :
             NoteSchedule::clickTicks(kClickTicks, std::int64_t(player.ticks()) * 120))
            options.clicks.push_back(NoteSchedule::secondsOf(tick, bpm) + options.latency);
    }
    _assessment = listening::TakeAssessor::assess(_take, kRate, expected, options);
    _summary->setText(summaryText(_assessment->summary));
    _status->setText(QStringLiteral("Your take, note by note, on the score."));
    if (_services.scoreView)
        _layer = AssessmentLayer::show(*_services.scoreView, *_assessment);
}

void PracticePanel::keepTake() {
    if (!_assessment || _take.empty())
        return;
    TakeStore store(Platform::files());
    if (const Status kept =
            store.keep(routineId(), _take, kRate, *_assessment, QDateTime::currentDateTime());
        !kept)
        _status->setText(QStringLiteral("The take could not be kept: ") + kept.error());
}

void PracticePanel::listTakes() {
    const QList<TakeStore::Kept> kept = TakeStore(Platform::files()).takesOf(routineId());
    _takeLines.clear();
    for (const TakeStore::Kept& k : kept) {
        if (_takeLines.size() >= kListedTakes)
            break;
        const QDateTime when = QDateTime::fromString(k.name, QStringLiteral("yyyyMMdd-HHmmss-zzz"));
        _takeLines.append(when.toString(QStringLiteral("d MMM HH:mm")) + QStringLiteral(": ") +
                          summaryText(k.summary));
    }
    showTakes(0);
}

void PracticePanel::showTakes(int first) {
    const int rows = int(_takeRows.size());
    const int count = int(_takeLines.size());
    _firstTake = std::clamp(first, 0, std::max(0, count - rows));
    for (int i = 0; i < rows; ++i)
        _takeRows[i]->setText(_firstTake + i < count ? _takeLines[_firstTake + i] : QString());
    const bool paged = count > rows;
    if (count == 0)
        _takes->setText(QStringLiteral("No earlier takes of this routine."));
    else if (!paged)
        _takes->setText(QStringLiteral("Earlier takes:"));
    else
        _takes->setText(QStringLiteral("Earlier takes, %1 to %2 of %3:")
                            .arg(_firstTake + 1)
                            .arg(std::min(_firstTake + rows, count))
                            .arg(count));
    _newerTakes->setVisible(paged);
    _olderTakes->setVisible(paged);
    _newerTakes->setEnabled(_firstTake > 0);
    _olderTakes->setEnabled(_firstTake + rows < count);
}

QString PracticePanel::takesText() const {
    QStringList lines{_takes->text()};
    for (const Label* row : _takeRows)
        if (!row->text().isEmpty())
            lines.append(row->text());
    return lines.join('\n');
}

QString PracticePanel::routineId() const {
    return DataController::getInstance()
        .getContentValue({AppSettings::lesson, AppSettings::routine}, QStringLiteral("id"))
        .value_or(QStringLiteral("routine"));
}

const RoutineNote* PracticePanel::noteAt(int index) const {
    if (!_services.player || index < 0 || index >= _services.player->notes().size())
        return nullptr;
    return &_services.player->notes()[index];
}

void PracticePanel::hearTake() {
    if (_take.empty() || !_assessment)
        return;
    stopPlayback();
    _sound = Platform::audio().createSound();
    _sound->setNotices({[this](std::int64_t) {
                            _followed = 0;
                            _sound->play();
                            _followTimer.repeating(
                                kFollowPeriod, [this] { followPlayback(); }, this);
                        },
                        [this](const QString& error) {
                            _status->setText(QStringLiteral("The take cannot be played: ") + error);
                        },
                        [this] { stopPlayback(); }});
    _status->setText(QStringLiteral("Playing your take."));
    _sound->load(TakeStore::wavBytes(_take, kRate));
}

void PracticePanel::followPlayback() {
    if (!_sound || !_assessment)
        return;
    const double position = double(_sound->positionMs());
    Stage* s = stage();
    while (s && _followed < _assessment->notes.size()) {
        const listening::NoteAssessment& n = _assessment->notes[_followed];
        const double at = (n.onsetMs ? *n.onsetMs : n.dueMs) + _latencyMs;
        if (at > position)
            break;
        if (const RoutineNote* note = noteAt(n.note))
            s->dispatchEvent(AppEvent(AppEvent::PLAY_NOTE, *note));
        ++_followed;
    }
}

void PracticePanel::stopPlayback() {
    _followTimer.stop();
    if (_sound) {
        _sound->clearNotices();
        _sound->stop();
        _sound.reset();
    }
}

// --- latency and reference -------------------------------------------------------------------

void PracticePanel::measureLatency() {
    if (!_microphone || !_services.synth || _measuring || _state == State::CountingIn ||
        _state == State::Recording)
        return;
    QString clicks = QStringLiteral("v8l8");
    for (int i = 0; i < kMeasureClicks; ++i)
        clicks += QStringLiteral("o5ar");
    const synth::CompileResult compiled = synth::Synthesizer::compile(clicks.toStdString());
    if (!compiled)
        return;
    stopListening(); // the capture starts afresh with the clicks
    listen();
    _measured.clear();
    _measuring = true;
    _services.synth->play(compiled.sequence());
    _services.synth->setTrackVoice(
        0, synth::Voice::preset(synth::Bank::Percussion, AppSettings::metronomeVoice));
    _status->setText(QStringLiteral("Measuring: keep quiet while the clicks play."));
    const double quarter = 60.0 / (RoutineState::bpm > 0 ? RoutineState::bpm : 120);
    _measureTimer.singleShot(
        std::chrono::milliseconds(std::lround((kMeasureClicks * quarter + kLongestLatency) * 1000)),
        [this] { finishMeasuring(); }, this);
}

void PracticePanel::finishMeasuring() {
    _measuring = false;
    if (_services.synth)
        _services.synth->stop();
    const double quarter = 60.0 / (RoutineState::bpm > 0 ? RoutineState::bpm : 120);
    // Where each click came back: the first 2 ms block after it whose level jumps.
    constexpr int kBlock = kRate / 500;
    std::vector<double> levels;
    for (std::size_t at = 0; at + kBlock <= _measured.size(); at += kBlock) {
        double sum = 0;
        for (int i = 0; i < kBlock; ++i)
            sum += double(_measured[at + std::size_t(i)]) * _measured[at + std::size_t(i)];
        levels.push_back(sum / kBlock + 1e-12);
    }
    std::vector<double> delays;
    for (int c = 0; c < kMeasureClicks; ++c) {
        const double click = c * quarter;
        const auto from = std::size_t(click * 500);
        const auto to = std::min(levels.size(), std::size_t((click + kLongestLatency) * 500));
        for (std::size_t b = from + 5; b < to; ++b) {
            double before = 0;
            for (std::size_t k = b - 5; k < b; ++k)
                before += levels[k] / 5;
            if (levels[b] > kMeasureRise * before) {
                delays.push_back(double(b - from) / 500);
                break;
            }
        }
    }
    if (delays.size() * 2 <= std::size_t(kMeasureClicks)) {
        _status->setText(
            QStringLiteral("No clicks came back through the microphone: set the latency by hand."));
        return;
    }
    std::sort(delays.begin(), delays.end());
    setLatencyMs(int(std::lround(delays[delays.size() / 2] * 1000)));
    _status->setText(QStringLiteral("Latency measured: %1 ms.").arg(_latencyMs));
}

void PracticePanel::setLatencyMs(int ms) {
    _latencyMs = std::clamp(ms, 0, 1000);
    _latencyLabel->setText(QStringLiteral("Latency: %1 ms").arg(_latencyMs));
    saveSettings();
}

void PracticePanel::setReferenceHz(double hz) {
    _referenceHz =
        std::clamp(std::round(hz), listening::kLowestReferenceHz, listening::kHighestReferenceHz);
    _referenceLabel->setText(QStringLiteral("A4 = %1 Hz").arg(_referenceHz));
    saveSettings();
}

void PracticePanel::refreshSettings() {
    const TakeStore::Settings s = TakeStore(Platform::files()).settings();
    _latencyMs = s.latencyMs;
    _referenceHz = s.referenceHz;
    _latencyLabel->setText(QStringLiteral("Latency: %1 ms").arg(_latencyMs));
    _referenceLabel->setText(QStringLiteral("A4 = %1 Hz").arg(_referenceHz));
}

void PracticePanel::saveSettings() {
    TakeStore(Platform::files()).saveSettings({_referenceHz, _latencyMs});
}

} // namespace velmora
