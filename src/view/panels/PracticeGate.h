#pragma once

#include "platform/Microphone.h"
#include "platform/ScopedTimer.h"

#include <QObject>

#include <functional>
#include <optional>
#include <vector>

namespace velmora {

class EventStage;
class PlayerController;

// The gated practice plan: pass after pass of the passage at the plan's tempo step, each heard
// through the microphone with the music and the drone silenced and the clicks kept; after each
// pass the assessor scores it (the share of its notes both in tune and on time) and the plan
// steps up, holds or steps back (PracticePlan::stepAfter) before the next pass, counted in
// again at the new tempo. "Wait for me" goes off for each pass. It ends after a good pass at the
// target, or on a STOP from anyone.
class PracticeGate : public QObject {
    Q_OBJECT

public:
    PracticeGate(EventStage& stage, PlayerController& player, Microphone* microphone);
    ~PracticeGate() override;

    // Starts with pass 1 at the plan's first tempo; false (nothing happens) without a
    // microphone, a gated plan in use or a routine.
    bool start();
    void stop();
    bool running() const { return _running; }
    bool done() const { return _done; }

    // What the panel shows: the pass heard now or last (from 1), its tempo, and the last
    // pass's score (0 to 1, none before the first).
    int pass() const { return _pass; }
    int bpm() const { return _bpm; }
    int step() const { return _step; }
    std::optional<double> lastScore() const { return _lastScore; }
    // Passes heard and scored since start().
    int scoredPasses() const { return _scored; }
    // Runs after every change of the above.
    void setOnChange(std::function<void()> onChange) { _onChange = std::move(onChange); }

    // The pause between a pass's end and the next pass's count-in.
    static constexpr std::chrono::milliseconds kPause{1200};

private:
    void waitForMeOff();
    void playPass();
    void onComplete();
    void onStop();
    double scoreTake() const;
    void changed();

    EventStage& _stage;
    PlayerController& _player;
    Microphone* _microphone;
    Microphone::Tap _tap = 0;
    std::vector<float> _take;
    int _previousMode = 2;
    ScopedTimer _next;
    bool _running = false;
    bool _inPass = false;
    bool _done = false;
    int _pass = 0;
    int _scored = 0;
    int _step = 0;
    int _bpm = 0;
    std::optional<double> _lastScore;
    std::function<void()> _onChange;
};

} // namespace velmora
