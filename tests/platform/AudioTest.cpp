// Recorded sound on Qt Multimedia: the length decoded from a real MP3 file, playing on the
// virtual clock as it does without a sound device, the end notice, stopping.
#include "platform/QtAudio.h"
#include "platform/VirtualClock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>
#include <optional>

namespace velmora {
namespace {

using namespace std::chrono_literals;

// 2.5 s of a 440 Hz tone, 22.05 kHz mono at 32 kbit/s (sox, then lame).
const QString kTone = QStringLiteral(VELMORA_TEST_FIXTURES "/tone_2500ms.mp3");

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class AudioTest : public ::testing::Test {
protected:
    // As the app's main does: never the ffmpeg backend.
    AudioTest() { qputenv("QT_MEDIA_BACKEND", "gstreamer"); }
    // Loads bytes and waits for the decoder's notice (Qt's events, at most 20 s).
    void load(const QByteArray& bytes) {
        sound->setNotices({[this](std::int64_t ms) { loaded = ms; },
                           [this](const QString& e) { failed = e; }, [this] { ++ended; }});
        sound->load(bytes);
        QElapsedTimer wall;
        wall.start();
        while (!loaded && !failed && wall.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }

    VirtualClock clock;
    QtAudio audio{clock, QtAudio::Output::Clock};
    std::unique_ptr<Sound> sound = audio.createSound();
    std::optional<std::int64_t> loaded;
    std::optional<QString> failed;
    int ended = 0;
};

TEST_F(AudioTest, TheLengthComesFromTheDecodedFile) {
    const QByteArray bytes = readFile(kTone);
    ASSERT_FALSE(bytes.isEmpty());
    load(bytes);
    ASSERT_TRUE(loaded) << (failed ? failed->toStdString() : "no notice");
    // The encoder adds at most a frame or two of padding.
    EXPECT_NEAR(double(*loaded), 2500, 120);
    EXPECT_EQ(sound->lengthMs(), *loaded);
    EXPECT_FALSE(sound->isPlaying());
}

TEST_F(AudioTest, WithoutASoundDeviceItPlaysOnTheClockForItsLength) {
    load(readFile(kTone));
    ASSERT_TRUE(loaded);
    const std::int64_t length = *loaded;
    sound->play();
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_EQ(sound->positionMs(), 0);
    clock.advance(1000ms);
    EXPECT_EQ(sound->positionMs(), 1000);
    clock.advance(std::chrono::milliseconds(length - 1001));
    EXPECT_EQ(ended, 0);
    clock.advance(1ms);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_EQ(sound->positionMs(), length);
}

TEST_F(AudioTest, StoppingEndsWithoutAnEndNotice) {
    load(readFile(kTone));
    ASSERT_TRUE(loaded);
    sound->play();
    clock.advance(700ms);
    audio.stopAll();
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_EQ(sound->positionMs(), 700);
    clock.advance(10s);
    EXPECT_EQ(ended, 0);
}

TEST_F(AudioTest, BytesThatAreNoRecordingFail) {
    load(QByteArray("<html><body>Not found</body></html>"));
    EXPECT_FALSE(loaded);
    ASSERT_TRUE(failed);
    sound->play();
    EXPECT_FALSE(sound->isPlaying());
}

} // namespace
} // namespace velmora
