#include "synth/qt/LiveOutput.h"

#include "synth/qt/RenderDevice.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>
#include <cmath>
#include <gtest/gtest.h>

using namespace velmora::synth;

TEST(RenderDevice, ConvertsToTheDeviceFormatAndEstimatesWhatIsHeard) {
    Synthesizer synth(SynthSettings{""});
    synth.play(Synthesizer::compile("o4a1;").sequence());
    QAudioFormat format;
    format.setSampleRate(44100);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    RenderDevice device(synth, format);
    device.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    device.setBufferFrames(1024);
    std::vector<qint16> buffer(2 * 1024);
    ASSERT_EQ(device.read(reinterpret_cast<char*>(buffer.data()), 4 * 1024), 4 * 1024);
    ASSERT_EQ(device.read(reinterpret_cast<char*>(buffer.data()), 4 * 300), 4 * 300);
    EXPECT_EQ(synth.renderedFrames(), 1324u);
    bool sound = false;
    for (int i = 0; i < 300; ++i) {
        EXPECT_EQ(buffer[2 * i], buffer[2 * i + 1]);
        sound = sound || buffer[2 * i] != 0;
    }
    EXPECT_TRUE(sound);
    // the second read found 300 frames free of 1024: 724 still queued of the 1024 rendered
    const auto now = std::chrono::steady_clock::now();
    EXPECT_LE(device.heardFrame(now), 1024u - 724u + 5u);
    // the estimate moves on with time but never past what was rendered
    EXPECT_EQ(device.heardFrame(now + std::chrono::seconds(1)), 1324u);
}

TEST(LiveOutput, PlaysInRealTimeWithOrWithoutADevice) {
    int argc = 1;
    char name[] = "synth_qt_tests";
    char* argv[] = {name};
    QCoreApplication app(argc, argv);
    Synthesizer synth(SynthSettings{""});
    LiveOutput output(synth);
    output.start();
    int triggers = 0;
    synth.setListener({[&](std::int64_t) { ++triggers; }, {}, {}, {}});
    // two triggers 60 ms apart (a sixteenth at 250 bpm)
    synth.setTempo(250);
    synth.play(Synthesizer::compile("%e1c16%e2c16;").sequence());
    QElapsedTimer clock;
    clock.start();
    qint64 first = -1, second = -1;
    while (clock.elapsed() < 2000 && second < 0) {
        app.processEvents(QEventLoop::AllEvents, 2);
        if (triggers >= 1 && first < 0)
            first = clock.elapsed();
        if (triggers >= 2)
            second = clock.elapsed();
    }
    output.stop();
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    EXPECT_GE(second - first, 40); // real time, not as fast as possible
}
