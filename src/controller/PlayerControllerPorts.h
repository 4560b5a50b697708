#pragma once

#include "events/EventData.h"
#include "synth/Sequence.h"
#include "synth/Voice.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <pugixml.hpp>

namespace velmora {

// What the player needs of the content store: the current routine's and lesson's
// attributes, the routine document read last, and loading the current routine.
class PlayerContent {
public:
    virtual ~PlayerContent() = default;
    // An attribute of the current routine (lesson, routine); no value when the path leads
    // nowhere.
    virtual std::optional<QString> routineValue(const QString& attribute) const = 0;
    // An attribute of the current lesson.
    virtual std::optional<QString> lessonValue(const QString& attribute) const = 0;
    // The routine document read last, or nullptr.
    virtual const pugi::xml_document* routine() const = 0;
    // Reads the current routine; ROUTINE_LOADED follows with data.
    virtual void loadRoutine(const EventData& data) = 0;
};

// What the player needs of the synthesizer. Notifications arrive through the handlers on the
// UI thread when the audio concerned is heard.
class PlayerSynth {
public:
    struct Handlers {
        std::function<void(std::int64_t number)> trigger;
        std::function<void(std::int64_t count)> beat;
        std::function<void()> end;
        std::function<void()> fadeFinished;
    };

    virtual ~PlayerSynth() = default;
    virtual void setHandlers(Handlers handlers) = 0;
    // Plays from the start, replacing whatever plays; null plays nothing.
    virtual void play(std::shared_ptr<const synth::Sequence> sequence) = 0;
    virtual void stop() = 0;
    // Quarter notes per minute.
    virtual void setTempo(double qpm) = 0;
    virtual void fade(double seconds) = 0;
    // Tracks of the playing sequence (0 when nothing plays).
    virtual std::size_t trackCount() const = 0;
    virtual void setTrackVoice(std::size_t track, const synth::Voice& voice) = 0;
    virtual void setTrackMute(std::size_t track, bool mute) = 0;
    virtual void setTrackPitchShift(std::size_t track, int semitones) = 0;
    virtual void setTrackVelocity(std::size_t track, int velocity) = 0;
};

} // namespace velmora
