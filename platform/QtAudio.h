#pragma once

#include "platform/Audio.h"

#include <QObject>
#include <QPointer>

#include <vector>

namespace velmora {

class Clock;

// Audio on Qt Multimedia (gstreamer backend): the length comes from decoding the whole file;
// with a sound device the recording plays through a QMediaPlayer, without one it "plays" on
// the clock for its length, so position and end work the same.
class QtAudio : public Audio {
public:
    // Where recordings sound: the sound device when there is one, or always on the clock.
    enum class Output { Device, Clock };

    explicit QtAudio(Clock& clock,
                     Output output = hasOutputDevice() ? Output::Device : Output::Clock)
        : _clock(clock), _output(output) {}
    std::unique_ptr<Sound> createSound() override;
    void stopAll() override;

    // Whether the system has a sound output device.
    static bool hasOutputDevice();

private:
    friend class QtSound;
    void forget(Sound* sound);

    Clock& _clock;
    Output _output;
    std::vector<Sound*> _sounds;
};

} // namespace velmora
