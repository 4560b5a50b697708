#pragma once

#include "controller/PlayerControllerPorts.h"
#include "events/AppEvent.h"
#include "model/RoutineNote.h"
#include "platform/EventStage.h"
#include "routine/InstrumentVoices.h"
#include "routine/PassageSequence.h"
#include "routine/Tuning.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

class PlayerControllerSynth;

// Reads, fingers and sequences the routine on ROUTINE_LOADED and plays it through the
// synthesizer: PLAY, STOP, SPEED and METRONOME act on the sound; note triggers become
// NEXT_NOTE (a quarter note early) and PLAY_NOTE, sixteenth beats become PROGRESS, and the end
// fades out and sends COMPLETE. While "Wait for me" is on (WAIT_FOR_ME) PLAY sounds nothing:
// WaitMode sends the notes as the learner plays them. It draws nothing and needs no display: it
// listens on the stage it is attached to.
class PlayerController : public QObject {
    Q_OBJECT

public:
    // With the content store and the application's own synthesizer (sound device output).
    PlayerController();
    // With other content and synthesizer (not owned; they must outlive the controller).
    PlayerController(PlayerContent& content, PlayerSynth& synth);
    // The same with a synthesizer of the application's kind, which the tools may share.
    PlayerController(PlayerContent& content, PlayerControllerSynth& synth);
    ~PlayerController() override;

    // The application's synthesizer, when this controller made it.
    PlayerControllerSynth* ownSynth() const { return _ownSynth.get(); }
    // The synthesizer this controller plays on when the tools may share it (the metronome
    // tool plays through it too), or nullptr.
    PlayerControllerSynth* sharedSynth() const { return _sharedSynth; }

    const QList<RoutineNote>& notes() const { return _notes; }
    const std::string& sequenceText() const { return _mml; }
    // The last sequence compiled (nothing before the first routine read), and its string tracks.
    const std::shared_ptr<const synth::Sequence>& sequence() const { return _sequence; }
    int stringTracks() const { return _stringsNo; }
    int ticks() const { return _ticks; }
    int soundMode() const { return _metronome; }
    // "Wait for me" is on: PLAY follows the learner and sounds nothing.
    bool waitsForMe() const { return _waitForMe; }
    const Tuning& tuning() const { return _tuning; }
    int minimumFret() const { return _minimumFret; }
    // Why the kept passage and plan of the routine loaded last were refused ("" when they were
    // not).
    const QString& practiceError() const { return _practiceError; }
    // Why the last routine read produced no sequence ("" when it did).
    const QString& lastError() const { return _error; }

    // Listens on stage's bus and sends there from now on; once only. It stops listening when
    // destroyed.
    void attach(EventStage& stage);
    EventStage* stage() const { return _stage; }

    void onLesson(const AppEvent& event);
    void onRoutineLoaded(const AppEvent& event);
    void onPlay(const AppEvent& event);
    void onStop(const AppEvent& event);
    void onSpeed(const AppEvent& event);
    void onMetronome(const AppEvent& event);

    // A passage to play: measures first to last (from 1; first 0 for the whole routine, last
    // 0 to its end), a pass per tempo (quarter notes per minute, one at least), repeated for
    // ever when it loops, after countInBeats metronome clicks, over the drone if there is one.
    struct PassageRun {
        int firstMeasure = 0;
        int lastMeasure = 0;
        std::vector<double> passBpm;
        bool loops = false;
        int countInBeats = 0;
        std::optional<PassageSequence::Drone> drone;
    };
    // Plays it as PLAY plays a routine; false (nothing changed) when it holds no note or
    // nothing is loaded.
    bool playPassage(const PassageRun& run);
    // The run PLAY makes of PracticeState for the routine loaded now.
    PassageRun practiceRun() const;
    // The tempo step of a gated plan (from 0) the next PLAY plays at.
    void setGateStep(int step) { _gateStep = step; }
    int gateStep() const { return _gateStep; }
    // The sequence of the passage played last (null before one), its passes' tempi in quarter
    // notes per minute and its layout.
    const std::shared_ptr<const synth::Sequence>& passageSequence() const {
        return _practice.sequence;
    }
    std::vector<double> passBpm() const;
    int stringsNo() const { return _stringsNo; }
    // Silences the drone for the rest of this playback (a pass the assessor hears), or not.
    void silenceDrone(bool silenced);

    // Synthesizer notifications.
    void onNoteOn(std::int64_t trigger);
    void onBeat(std::int64_t count);
    void onComplete();
    void onFadeFinished();

private:
    void setVoice();
    void sendPracticeLog();
    void stopPlayback();
    void dispatch(const QString& type, EventData data = {});
    void applyMutes();
    // PLAY of the passage, plan, count-in or drone of PracticeState; false when there is
    // nothing of it to play (the routine then plays as written).
    void setUpTracks();
    void onPassStart();
    void onPracticeBeat(std::int64_t count);
    // The real seconds of one pass at pass p's tempo.
    double passSeconds(int pass) const;

    // The passage being played: its sequence's layout and the passes' tempi.
    struct Practice {
        bool on = false;
        bool loops = false;
        std::int64_t firstPassTick = 0;
        std::int64_t passTicks = 0;
        std::vector<double> ratios;
        int pass = -1;          // the pass heard now, -1 before the first
        int firstSounding = -1; // the passage's first note with a string
        bool sounded = false;   // it has been heard
        bool drone = false;
        bool droneSilenced = false; // a heard pass
        std::shared_ptr<const synth::Sequence> sequence;
    };
    Practice _practice;

    QPointer<EventStage> _stage;
    std::unique_ptr<PlayerContent> _ownContent;
    std::unique_ptr<PlayerControllerSynth> _ownSynth;
    PlayerControllerSynth* _sharedSynth = nullptr;
    PlayerContent* _content = nullptr;
    PlayerSynth* _synth = nullptr;

    QList<RoutineNote> _notes;
    Tuning _tuning;
    int _minimumFret = 0;
    std::shared_ptr<const synth::Sequence> _sequence;
    std::string _mml;
    int _ticks = 0;
    int _stringsNo = 0;
    int _octaveChange = 0;
    int _gateStep = 0; // the gated plan's tempo step
    QString _error;
    QString _practiceError;
    synth::Voice _stringVoice;
    std::optional<InstrumentVoice> _instrument;
    int _metronome = 2;
    bool _listening = false;     // trigger, beat and end notifications
    bool _fadeListening = false; // the end fade
    bool _ending = false;        // the end handling of this playback has started
    bool _waitForMe = false;     // PLAY follows the learner (WaitMode) and plays nothing
};

} // namespace velmora
