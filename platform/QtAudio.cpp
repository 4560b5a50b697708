#include "platform/QtAudio.h"

#include "platform/Clock.h"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QAudioDevice>
#include <QAudioOutput>
#include <QBuffer>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

#include <algorithm>

namespace velmora {

// One recording: a decoder for its length, then a player (or the clock) for its sound.
class QtSound : public QObject, public Sound {
public:
    QtSound(QtAudio& owner, Clock& clock) : _owner(owner), _clock(clock) {}
    ~QtSound() override {
        stop();
        _owner.forget(this);
    }

    void load(const QByteArray& mp3) override {
        _bytes = mp3;
        _lengthUs = 0;
        _decodeData.setData(_bytes);
        _decodeData.open(QIODevice::ReadOnly);
        _decoder = new QAudioDecoder(this);
        connect(_decoder, &QAudioDecoder::bufferReady, this, [this] {
            const QAudioBuffer buffer = _decoder->read();
            _lengthUs += buffer.duration();
        });
        connect(_decoder, &QAudioDecoder::finished, this, [this] { onDecoded(); });
        connect(_decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), this,
                [this](QAudioDecoder::Error) { onDecodeFailed(_decoder->errorString()); });
        _decoder->setSourceDevice(&_decodeData);
        _decoder->start();
    }

    void play() override {
        stop();
        if (_lengthUs <= 0)
            return;
        _playing = true;
        _stoppedAt = 0;
        if (_owner._output == QtAudio::Output::Device)
            playOnDevice();
        else
            playOnClock(0);
    }

    void stop() override {
        if (_playing)
            _stoppedAt = positionMs();
        _playing = false;
        if (_endTimer)
            _clock.cancel(_endTimer);
        _endTimer = 0;
        if (_player) {
            _player->disconnect(this);
            _player->stop();
            _player->deleteLater();
            _player = nullptr;
        }
    }

    bool isPlaying() const override { return _playing; }
    std::int64_t lengthMs() const override { return _lengthUs / 1000; }
    std::int64_t positionMs() const override {
        if (!_playing)
            return _stoppedAt;
        if (_player)
            return std::min<std::int64_t>(_player->position(), lengthMs());
        return std::clamp<std::int64_t>(_clock.now() - _startedAt, 0, lengthMs());
    }

private:
    void onDecoded() {
        if (_decoded)
            return;
        _decoded = true;
        _decoder->deleteLater();
        _decoder = nullptr;
        _decodeData.close();
        if (_lengthUs <= 0)
            return fail(QStringLiteral("no audio in the recording"));
        if (_notices.loaded)
            _notices.loaded(lengthMs());
    }
    void onDecodeFailed(const QString& error) {
        if (_decoded)
            return;
        _decoded = true;
        _decoder->deleteLater();
        _decoder = nullptr;
        fail(error.isEmpty() ? QStringLiteral("the recording cannot be decoded") : error);
    }
    void fail(const QString& error) {
        if (_notices.failed)
            _notices.failed(error);
    }

    void playOnDevice() {
        _playData.close();
        _playData.setData(_bytes);
        _playData.open(QIODevice::ReadOnly);
        _player = new QMediaPlayer(this);
        auto* output = new QAudioOutput(_player);
        _player->setAudioOutput(output);
        connect(_player, &QMediaPlayer::mediaStatusChanged, this,
                [this](QMediaPlayer::MediaStatus status) {
                    if (status == QMediaPlayer::EndOfMedia)
                        finish();
                });
        // A device that fails mid-way: the rest plays on the clock.
        connect(_player, &QMediaPlayer::errorOccurred, this, [this] {
            const std::int64_t at = _player ? _player->position() : 0;
            if (_player) {
                _player->disconnect(this);
                _player->deleteLater();
                _player = nullptr;
            }
            playOnClock(at);
        });
        _player->setSourceDevice(&_playData, QUrl(QStringLiteral("recording.mp3")));
        _player->play();
    }

    void playOnClock(std::int64_t fromMs) {
        _startedAt = _clock.now() - fromMs;
        _endTimer = _clock.singleShot(
            std::chrono::milliseconds(std::max<std::int64_t>(lengthMs() - fromMs, 0)),
            [this] {
                _endTimer = 0;
                finish();
            },
            this);
    }

    void finish() {
        if (!_playing)
            return;
        stop();
        _stoppedAt = lengthMs();
        if (_notices.ended)
            _notices.ended();
    }

    QtAudio& _owner;
    Clock& _clock;
    QByteArray _bytes;
    QBuffer _decodeData;
    QBuffer _playData;
    QAudioDecoder* _decoder = nullptr;
    QMediaPlayer* _player = nullptr;
    std::int64_t _lengthUs = 0;
    std::int64_t _startedAt = 0;
    std::int64_t _stoppedAt = 0;
    TimerId _endTimer = 0;
    bool _decoded = false;
    bool _playing = false;
};

std::unique_ptr<Sound> QtAudio::createSound() {
    auto sound = std::make_unique<QtSound>(*this, _clock);
    _sounds.push_back(sound.get());
    return sound;
}

void QtAudio::stopAll() {
    for (Sound* sound : _sounds)
        sound->stop();
}

bool QtAudio::hasOutputDevice() {
    return !QMediaDevices::audioOutputs().isEmpty();
}

void QtAudio::forget(Sound* sound) {
    _sounds.erase(std::remove(_sounds.begin(), _sounds.end(), sound), _sounds.end());
}

} // namespace velmora
