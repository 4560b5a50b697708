#include "platform/testing/FakeAudio.h"

#include <QObject>

#include <algorithm>

namespace velmora {

class FakeAudio::FakeSound : public QObject, public Sound {
public:
    FakeSound(FakeAudio& owner) : _owner(owner) {}
    ~FakeSound() override {
        stop();
        auto& sounds = _owner._sounds;
        sounds.erase(std::remove(sounds.begin(), sounds.end(), this), sounds.end());
    }

    void load(const QByteArray& mp3) override {
        const std::optional<std::int64_t> length =
            _owner._decoder ? _owner._decoder(mp3) : defaultDecode(mp3);
        _owner._clock.singleShot(
            _owner._decodeDelay,
            [this, length] {
                if (length && *length > 0) {
                    _length = *length;
                    if (_notices.loaded)
                        _notices.loaded(_length);
                } else if (_notices.failed) {
                    _notices.failed(QStringLiteral("the recording cannot be decoded"));
                }
            },
            this);
    }
    void play() override {
        stop();
        if (_length <= 0)
            return;
        _playing = true;
        _startedAt = _owner._clock.now();
        _end = _owner._clock.singleShot(
            std::chrono::milliseconds(_length),
            [this] {
                _end = 0;
                _playing = false;
                _stoppedAt = _length;
                if (_notices.ended)
                    _notices.ended();
            },
            this);
    }
    void stop() override {
        if (_playing)
            _stoppedAt = positionMs();
        _playing = false;
        if (_end)
            _owner._clock.cancel(_end);
        _end = 0;
    }
    bool isPlaying() const override { return _playing; }
    std::int64_t lengthMs() const override { return _length; }
    std::int64_t positionMs() const override {
        if (!_playing)
            return _stoppedAt;
        return std::clamp<std::int64_t>(_owner._clock.now() - _startedAt, 0, _length);
    }

private:
    static std::optional<std::int64_t> defaultDecode(const QByteArray& bytes) {
        if (!bytes.startsWith("mp3:"))
            return std::nullopt;
        bool ok = false;
        const std::int64_t ms = bytes.mid(4).toLongLong(&ok);
        return ok ? std::optional<std::int64_t>(ms) : std::nullopt;
    }

    FakeAudio& _owner;
    std::int64_t _length = 0;
    std::int64_t _startedAt = 0;
    std::int64_t _stoppedAt = 0;
    TimerId _end = 0;
    bool _playing = false;
};

FakeAudio::~FakeAudio() = default;

std::unique_ptr<Sound> FakeAudio::createSound() {
    auto sound = std::make_unique<FakeSound>(*this);
    _sounds.push_back(sound.get());
    return sound;
}

void FakeAudio::stopAll() {
    ++_stopAllCount;
    for (FakeSound* sound : _sounds)
        sound->stop();
}

QByteArray FakeAudio::recording(std::int64_t lengthMs) {
    return "mp3:" + QByteArray::number(qlonglong(lengthMs));
}

int FakeAudio::playingSounds() const {
    return int(std::count_if(_sounds.begin(), _sounds.end(),
                             [](const FakeSound* s) { return s->isPlaying(); }));
}

} // namespace velmora
