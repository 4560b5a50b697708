#pragma once

// A folder of synthesised takes for the tool's listening commands, shared by a test suite, and
// the due time of each note read from render --events.
#include "SyntheticTake.h"
#include "synth/WavWriter.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <vector>

namespace velmora::testing {

class TakeFolder : public ::testing::Test {
protected:
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    static QString path(const QString& name) { return dir->path() + QLatin1Char('/') + name; }

    // The take's WAV at path(name); false when it cannot be written.
    static bool writeTake(const QString& name, const std::vector<PlayedNote>& played) {
        synth::WavWriter wav;
        if (!wav.open(path(name).toStdString()))
            return false;
        wav.write(synthesiseTake(played, TakeSound{}));
        return wav.finish();
    }

    static inline QTemporaryDir* dir = nullptr;
};

// The PLAY_NOTE time of notes 0 to count - 1 in render --events output, -1 for a note never
// played.
inline std::vector<double> playNoteTimes(const QByteArray& events, std::size_t count) {
    std::vector<double> due(count, -1.0);
    for (const QByteArray& line : events.split('\n')) {
        const QJsonObject e = QJsonDocument::fromJson(line).object();
        const int note = e["note"].toInt();
        if (e["event"].toString() == "PLAY_NOTE" && note >= 0 && std::size_t(note) < count)
            due[std::size_t(note)] = e["t"].toDouble();
    }
    return due;
}

} // namespace velmora::testing
