#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace velmora {

// One recording (MP3 bytes): decoded once, then played once from the start. Notices arrive as
// later events on the UI thread, never inside a call.
class Sound {
public:
    struct Notices {
        std::function<void(std::int64_t lengthMs)> loaded;
        std::function<void(const QString& error)> failed;
        std::function<void()> ended;
    };

    virtual ~Sound() = default;

    void setNotices(Notices notices) { _notices = std::move(notices); }
    // Forgets every notice (nothing is reported afterwards).
    void clearNotices() { _notices = {}; }

    // Decodes the recording; loaded (with its length) or failed follows.
    virtual void load(const QByteArray& mp3) = 0;
    // Plays the loaded recording from the start; ended follows at its end.
    virtual void play() = 0;
    // Stops playing; no ended follows.
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
    // Milliseconds: the decoded length (0 before loaded) and the playing position.
    virtual std::int64_t lengthMs() const = 0;
    virtual std::int64_t positionMs() const = 0;

protected:
    Notices _notices;
};

// Recorded sound output: makes sounds and stops all of them at once.
class Audio {
public:
    virtual ~Audio() = default;
    virtual std::unique_ptr<Sound> createSound() = 0;
    // Stops every sound made here that is still playing.
    virtual void stopAll() = 0;
};

} // namespace velmora
