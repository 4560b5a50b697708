/*
 * Stands in for the content store and the synthesizer behind PlayerController. FakeContent hands
 * out values that the test has filled in, and FakeSynth keeps what it was told in public fields
 * for the test to read. The test sends notifications back through the stored handlers.
 */
#pragma once

#include "controller/PlayerControllerPorts.h"
#include "platform/EventStage.h"
#include "platform/testing/FakeHttp.h"

#include <QMap>

#include <string>
#include <vector>

namespace velmora::test {

// Content store double: fixed attributes, a routine document, and loadRoutine answering with
// ROUTINE_LOADED at once.
class FakeContent : public PlayerContent {
public:
    // Not owned; while it is null, loadRoutine only records the request.
    EventStage* stage = nullptr;
    QMap<QString, QString> routineAttributes;
    QMap<QString, QString> lessonAttributes;
    pugi::xml_document document;
    std::vector<EventData> loads;

    // A missing attribute gives a null QString inside the optional, never an empty optional.
    std::optional<QString> routineValue(const QString& a) const override {
        return routineAttributes.value(a, QString());
    }
    std::optional<QString> lessonValue(const QString& a) const override {
        return lessonAttributes.value(a, QString());
    }
    const pugi::xml_document* routine() const override { return &document; }
    void loadRoutine(const EventData& data) override;
};

// Synthesizer double: records every call in order; the test sends the notifications.
class FakeSynth : public PlayerSynth {
public:
    Handlers handlers;
    std::vector<std::string> calls;
    // The per-track lists are sized by play, one entry for each track of the sequence.
    std::vector<synth::Voice> voices;
    std::vector<bool> mutes;
    std::vector<int> pitchShifts;
    std::vector<int> velocities;
    double tempo = 0;
    int fades = 0;
    double fadeSeconds = 0;
    bool playing = false;
    FakeHttp* http = nullptr;
    // Stays -1 until play is called with http set.
    int requestsAtPlay = -1;

    void setHandlers(Handlers h) override { handlers = std::move(h); }
    void play(std::shared_ptr<const synth::Sequence> sequence) override;
    void stop() override {
        calls.push_back("stop");
        playing = false;
    }
    void setTempo(double qpm) override {
        calls.push_back("tempo " + std::to_string(int(qpm)));
        tempo = qpm;
    }
    void fade(double seconds) override {
        calls.push_back("fade");
        ++fades;
        fadeSeconds = seconds;
    }
    // Tests may resize voices to pretend that another sequence is playing; after stop the count is
    // 0.
    std::size_t trackCount() const override { return playing ? voices.size() : 0; }
    // A track outside the current sequence is ignored, as in the setters below. Voice, pitch shift
    // and velocity changes do not appear in calls.
    void setTrackVoice(std::size_t t, const synth::Voice& v) override {
        if (t < voices.size())
            voices[t] = v;
    }
    void setTrackMute(std::size_t t, bool m) override {
        calls.push_back("mute " + std::to_string(t) + (m ? " on" : " off"));
        if (t < mutes.size())
            mutes[t] = m;
    }
    void setTrackPitchShift(std::size_t t, int s) override {
        if (t < pitchShifts.size())
            pitchShifts[t] = s;
    }
    void setTrackVelocity(std::size_t t, int v) override {
        if (t < velocities.size())
            velocities[t] = v;
    }
};

} // namespace velmora::test
