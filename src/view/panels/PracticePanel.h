#pragma once

#include "listening/Assessment.h"
#include "listening/PitchTracker.h"
#include "platform/Microphone.h"
#include "platform/ScopedTimer.h"
#include "view/panels/ModalPanel.h"
#include "view/score/AssessmentLayer.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace velmora {

class AssessmentLayer;
class Close;
class PlayerController;
class PlayerControllerSynth;
class ScoreView;
class Label;
class PracticeButton;
class PracticePlanView;
class Sound;
class TuneView;
class WaitMode;
struct RoutineNote;

// The home of the practice tools, over the fingerboard area so the score stays in sight.
// Listen Back counts in one bar of clicks, records the learner playing the current routine
// with the music silenced and the clicks kept, and at the end assesses the take note by note
// (TakeAssessor), colours the score (AssessmentLayer), shows the summary, keeps the take
// (TakeStore) and lists the routine's earlier takes; "Hear my take" plays the recording with
// the cursor following it, "Again" records anew. Tune shows the microphone's live pitch on a
// needle. The reference pitch and the input latency are kept beside the takes. The "Wait for
// me" switch (as the W key) turns the wait mode over; while it follows, the panel shows the
// note waited for and the time on it, and from the end on (also while the next routine or
// pass is followed) the time taken and the longest notes, on a line of their own.
class PracticePanel : public ModalPanel {
    Q_OBJECT

public:
    enum class View { ListenBack, Tune, Plan };
    enum class State { Idle, CountingIn, Recording, Assessed };

    // What the panel plays and listens through (not owned; each may be missing: no count-in
    // clicks without the synthesizer, no Listen Back without the player, no colours without
    // the score view).
    struct Services {
        PlayerControllerSynth* synth = nullptr;
        PlayerController* player = nullptr;
        ScoreView* scoreView = nullptr;
        const WaitMode* waitMode = nullptr; // no "Wait for me" switch without it
    };

    explicit PracticePanel(Services services);
    ~PracticePanel() override;

    void showView(View view);
    View view() const { return _view; }
    State state() const { return _state; }

    // "Record" and "Again": the count-in, then the recording.
    void record();
    // "Hear my take": the last take played back, the cursor following its notes.
    void hearTake();
    // "Measure": clicks played and timed on their way back through the microphone.
    void measureLatency();

    int latencyMs() const { return _latencyMs; }
    void setLatencyMs(int ms);
    double referenceHz() const { return _referenceHz; }
    void setReferenceHz(double hz);

    const std::optional<listening::Assessment>& assessment() const { return _assessment; }
    const std::vector<float>& take() const { return _take; }
    AssessmentLayer* layer() const { return _layer; }
    TuneView* tuneView() const { return _tuneView; }
    PracticePlanView* planView() const { return _planView; }
    PracticeButton* planTab() const { return _planTab; }
    Label* statusLabel() const { return _status; }
    Label* summaryLabel() const { return _summary; }
    // The takes list's heading, its rows (one take each, empty when unused) and its page
    // buttons (shown when the takes are more than the rows).
    Label* takesLabel() const { return _takes; }
    const QList<Label*>& takeRows() const { return _takeRows; }
    PracticeButton* newerTakesButton() const { return _newerTakes; }
    PracticeButton* olderTakesButton() const { return _olderTakes; }
    // The heading and the takes shown, a line each.
    QString takesText() const;
    Label* latencyLabel() const { return _latencyLabel; }
    Label* referenceLabel() const { return _referenceLabel; }
    PracticeButton* recordButton() const { return _record; }
    PracticeButton* againButton() const { return _again; }
    PracticeButton* hearButton() const { return _hear; }
    PracticeButton* measureButton() const { return _measure; }
    PracticeButton* listenBackTab() const { return _listenTab; }
    PracticeButton* tuneTab() const { return _tuneTab; }
    DisplayObject* legend() const { return _legend; }
    Close* closeButton() const { return _close; }
    PracticeButton* waitSwitch() const { return _waitSwitch; }
    Label* waitLabel() const { return _waitLabel; }
    Label* waitTimeLabel() const { return _waitTime; }
    Label* waitSummaryLabel() const { return _waitSummary; }
    bool isListening() const { return _tap != 0; }

    // The text of a summary ("31 of 33 played, 28 in tune, 30 on time").
    static QString summaryText(const listening::AssessmentSummary& summary);

private:
    void layout(Stage& stage) override;
    void onJoinedStage(Stage& stage) override;
    void onClose() override;
    void onBlock(std::span<const float> samples);
    void countInBeat(int beat, int beats);
    void startRecording();
    void finishRecording();
    void abandon(const QString& why);
    void assessTake();
    void keepTake();
    void listTakes();
    void showTakes(int first);
    void followPlayback();
    void stopPlayback();
    void finishMeasuring();
    void refreshWait();
    void saveSettings();
    void refreshSettings();
    void listen();
    void stopListening();
    QString routineId() const;
    const RoutineNote* noteAt(int index) const;

    Services _services;
    View _view = View::ListenBack;
    State _state = State::Idle;
    DisplayObject* _backdrop;
    DisplayObject* _content;
    DisplayObject* _listenBack;
    DisplayObject* _legend;
    TuneView* _tuneView;
    PracticePlanView* _planView = nullptr;
    PracticeButton* _planTab;
    PracticeButton* _listenTab;
    PracticeButton* _tuneTab;
    PracticeButton* _record;
    PracticeButton* _again;
    PracticeButton* _hear;
    PracticeButton* _measure;
    Label* _status;
    Label* _summary;
    Label* _takes;
    QList<Label*> _takeRows;
    PracticeButton* _newerTakes;
    PracticeButton* _olderTakes;
    QStringList _takeLines; // the takes listed, newest first
    int _firstTake = 0;     // the first shown
    Label* _latencyLabel;
    Label* _referenceLabel;
    Close* _close;
    PracticeButton* _waitSwitch = nullptr;
    Label* _waitLabel = nullptr;
    Label* _waitTime = nullptr;
    Label* _waitSummary = nullptr;
    QPointer<AssessmentLayer> _layer;

    Microphone* _microphone = nullptr;
    Microphone::Tap _tap = 0;
    listening::PitchTracker _tracker;
    std::vector<float> _take;
    std::vector<float> _measured;
    bool _measuring = false;
    int _modeBefore = 2;
    int _latencyMs = 0;
    double _referenceHz = 440;
    std::optional<listening::Assessment> _assessment;
    ScopedTimer _beatTimer;
    ScopedTimer _followTimer;
    ScopedTimer _measureTimer;
    std::unique_ptr<Sound> _sound;
    std::size_t _followed = 0; // notes of the take the cursor has passed
};

} // namespace velmora
