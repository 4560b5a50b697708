#pragma once

#include "platform/Audio.h"
#include "platform/Clock.h"

#include <optional>
#include <vector>

namespace velmora {

// Audio for tests, on the (virtual) clock. A recording decodes to the length that decode()
// gives for its bytes; by default the bytes "mp3:<milliseconds>" (anything else fails to
// decode). Decoding takes decodeDelay; playing runs on the clock for the length.
class FakeAudio : public Audio {
public:
    using Decoder = std::function<std::optional<std::int64_t>(const QByteArray& bytes)>;

    explicit FakeAudio(Clock& clock) : _clock(clock) {}
    ~FakeAudio() override;

    std::unique_ptr<Sound> createSound() override;
    void stopAll() override;

    // The bytes of a recording of that length, for the default decoder.
    static QByteArray recording(std::int64_t lengthMs);

    void setDecoder(Decoder decoder) { _decoder = std::move(decoder); }
    void setDecodeDelay(std::chrono::milliseconds delay) { _decodeDelay = delay; }

    int stopAllCount() const { return _stopAllCount; }
    // Sounds that exist now, and how many of them are playing.
    int liveSounds() const { return int(_sounds.size()); }
    int playingSounds() const;

private:
    class FakeSound;
    friend class FakeSound;

    Clock& _clock;
    Decoder _decoder;
    std::chrono::milliseconds _decodeDelay{0};
    std::vector<FakeSound*> _sounds;
    int _stopAllCount = 0;
};

} // namespace velmora
