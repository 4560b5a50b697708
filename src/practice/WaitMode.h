#pragma once

#include "listening/NoteFollower.h"
#include "platform/Microphone.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace velmora {

class EventStage;
class AppEvent;
class PlayerController;

// "Wait for me": while on (WAIT_FOR_ME true), PLAY follows the learner instead of playing. The
// player stays silent; the microphone's blocks go to a NoteFollower on the routine's sounding
// notes, and each note waited for is sent as PLAY_NOTE (the next as NEXT_NOTE), so the cursor,
// the fingerboard and the score's scrolling move with the learner. WAITING tells the practice
// panel that the mode, the note or the time on it changed, or that the following ended; after
// the last note it sends COMPLETE (the control bar then starts over with Loop, or moves on).
// With a practised passage (PracticeState) it follows from the passage's first note to its last,
// and with Loop on starts again at the first after each pass; without Loop the end of the
// passage sends COMPLETE. Notes are heard at the reference pitch kept beside the takes (the
// Practice panel's), read at each PLAY. STOP, a new lesson or turning the mode off ends the
// following.
class WaitMode : public QObject {
    Q_OBJECT

public:
    // One note's time: the step's first note (its index and name, kept: the routine may have
    // changed since) and the seconds the learner spent on it.
    struct NoteTime {
        int note = 0;
        QString name;
        double seconds = 0;
    };

    // The microphone may be missing (nullptr): PLAY then follows nothing and says so.
    WaitMode(const PlayerController& player, Microphone* microphone);
    ~WaitMode() override;

    // Listens on stage's bus and sends there from now on; once only.
    void attach(EventStage& stage);

    bool isOn() const { return _on; }
    bool isFollowing() const { return _tap != 0; }
    // The note index waited for (the first of a double stop), or -1.
    int waitingNote() const;
    // Seconds heard since the last note was passed.
    double secondsOnNote() const;
    // The reference pitch (A4) the following started last heard at.
    double referenceHz() const { return _referenceHz; }

    // "Waiting for A4" ("Waiting for D4 or A4" for a double stop), "" while not following.
    QString waitingText() const;
    // After the last end of the routine or of a pass of the passage (kept through the next
    // following): the pass's whole time and the notes that took longest (most first).
    double lastSeconds() const { return _lastSeconds; }
    const std::vector<NoteTime>& longest() const { return _longest; }
    // "The routine took 42.5 s. Longest: E4 6.1 s, A3 4.0 s, D4 3.2 s", "" before an end.
    QString summaryText() const;

private:
    void onWaitForMe(const AppEvent& event);
    void onPlay();
    void onBlock(std::span<const float> block);
    void announce();
    void choosePassage();
    void hearCarriedSound();
    void endPass();
    void finish();
    void stopFollowing();
    void dispatch(const QString& type);
    QString nameOf(int note) const;

    const PlayerController& _player;
    Microphone* _microphone;
    QPointer<EventStage> _stage;
    bool _on = false;
    double _referenceHz = 440;
    std::unique_ptr<listening::NoteFollower> _follower;
    Microphone::Tap _tap = 0;
    std::vector<double> _stepSeconds;
    int _firstStep = 0; // the steps followed, both included: the passage's or all
    int _lastStep = -1;
    bool _passage = false;        // the steps are a passage's
    std::int64_t _passFrom = 0;   // the sample the pass started at
    std::int64_t _movedAt = 0;    // the sample of the last move
    std::int64_t _lastTold = -1;  // the time on the note last told, in kTellEvery
    std::vector<float> _heard;    // the newest samples heard, a ring of kCarriedSound
    std::size_t _heardAt = 0;     // the ring's oldest sample
    std::size_t _heardCount = 0;  // samples in the ring
    std::int64_t _endedAtMs = -1; // the clock at the last end that sent COMPLETE
    double _lastSeconds = 0;
    std::vector<NoteTime> _longest;
};

} // namespace velmora
