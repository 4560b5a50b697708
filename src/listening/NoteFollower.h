#pragma once

#include "listening/Assessment.h"
#include "listening/PitchTracker.h"

#include <cstdint>
#include <span>
#include <vector>

namespace velmora::listening {

// The wait mode's ear: fed the microphone's blocks as they come and the routine's sounding
// notes in order, it holds the current note until that note's pitch is heard (within 50 cents
// of the written note at the reference pitch) steadily for a short time, then moves to the
// next. A double stop moves on when either of its notes is heard, or both together. Wrong
// pitches, noise and silence never move it. Readings come from the guided pitch search of
// PitchTracker every 10 ms; nothing is allocated per block.
//
// The sound it has just moved past is the likeliest wrong match for the next note: it rings
// on into it, and a neighbouring semitone played toward the next note with vibrato swings
// within its 50 cents (as in score following, where the notes before, still sounding, are
// the strongest wrong candidates: Li and Duan, "Score following for piano performances with
// sustain-pedal effects", ISMIR 2015). So the short hold counts only from a new sound: a new
// stroke (its level dips and rises again), a pitch coming near the note from elsewhere, or a
// legato leap toward it. The sound moved past, and any sound after its first 100 ms, is
// judged over 250 ms instead, more than a vibrato cycle, whose mean is its centre; a note of
// the same pitch as the one moved past always needs a new stroke.
//
// Both notes of a double stop sounding together are heard by cancelling both periods at once,
// x(t) - x(t+a) - x(t+b) + x(t+a+b), the joint cancellation of de Cheveigne and Baskind ("F0
// estimation of one or several voices", Eurospeech 2003), searched from each period's best
// lag alone and required to beat either period alone.
class NoteFollower {
public:
    // One move past a step: the step's index and the sample at which it was made.
    struct Move {
        int step = 0;
        std::int64_t atSample = 0;
    };

    // notes in start order (a double stop's notes share a non-zero chord group).
    NoteFollower(const std::vector<ExpectedNote>& notes, int rate, double referenceHz = 440.0);

    // A step: the notes that sound together (one, or a double stop's).
    const std::vector<std::vector<ExpectedNote>>& steps() const { return _steps; }
    int current() const { return _current; }
    bool done() const { return _current >= int(_steps.size()); }
    // Samples heard since the last move (or the start): how long the learner has been on the
    // current note.
    std::int64_t samplesOnCurrent() const { return _written - _movedAt; }
    std::int64_t samplesWritten() const { return _written; }
    int sampleRate() const { return _rate; }

    // Feeds a block of samples, oldest first; returns the moves made in it (valid until the
    // next call).
    const std::vector<Move>& write(std::span<const float> block);
    // Back to the first step, the microphone forgotten.
    void restart();
    // Continue at step (a passage's start); what was heard is forgotten, but a sound ringing
    // on from the last step moved past or the one waited at is not taken for a new stroke
    // (before anything is heard, nothing rings on).
    void jumpTo(int step);

private:
    void readHop();
    // Whether a double stop's two notes are heard together, and the lower one's cents.
    bool hearsTogether(double low, double high, double& cents, double& energy);
    // Whether the sound now differs from the one moved past: a new stroke, a break in the pitch
    // or a leap toward the note waited for.
    bool newSound(bool held, bool heard, double cents, double energy, bool single);
    // The mean cents of the newest readings; steadyMean is its size, or more than any
    // acceptance when they spread wider than kSteadyCents.
    double meanOf(int hops) const;
    double steadyMean(int hops) const;
    void moveOn();
    // Starts waiting at _current after step previous (-1: none) was moved past.
    void startStep(int previous);

    std::vector<std::vector<ExpectedNote>> _steps;
    std::vector<std::vector<double>> _stepHz;
    int _rate;
    double _reference;
    PitchTracker _tracker;
    int _hop;
    int _holdHops;
    int _carriedHops;
    int _freshHops;
    int _current = 0;
    std::int64_t _written = 0;
    std::int64_t _movedAt = 0;
    int _untilHop;
    std::vector<double> _runCents; // the newest readings' cents, a ring of the longest hold
    std::size_t _ringAt = 0;
    int _run = 0;
    int _previous = -1;    // the step moved past
    bool _carried = false; // its sound rings on
    bool _repeat = false;  // at the pitch moved past
    int _sinceSound = 0;   // readings since a new sound began
    bool _dipped = false;
    bool _lastHeld = false;
    int _unheld = 0; // readings in a row with no pitch near the step
    double _lastCents = 0;
    double _peak = 0;
    double _trough = 0; // the lowest level since the dip
    std::vector<Move> _moves;
    // the newest samples, for double stops
    std::vector<float> _frame;
    std::vector<float> _frameRing;
    std::size_t _frameAt = 0;
};

} // namespace velmora::listening
