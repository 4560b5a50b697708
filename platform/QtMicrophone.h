#pragma once

#include "platform/Microphone.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QObject>

#include <memory>
#include <vector>

class QAudioSource;
class QIODevice;

namespace velmora {

// The system's default sound input on Qt Multimedia (QAudioSource, PulseAudio on Linux),
// asked for 32-bit float mono at 44 100 Hz (16-bit when the device offers no float). It is
// unavailable when there is no input device, the device takes neither format, or the platform
// refuses the microphone; a device that fails while capturing falls silent. Blocks come as the
// device fills them, on the UI thread.
class QtMicrophone : public QObject, public Microphone {
    Q_OBJECT

public:
    QtMicrophone();
    ~QtMicrophone() override;

    bool available() const override;
    QString name() const override;

protected:
    void startCapture() override;
    void stopCapture() override;

private:
    void onReadyRead();
    bool permitted() const;

    QAudioDevice _device;
    QAudioFormat _format;
    std::unique_ptr<QAudioSource> _source;
    QIODevice* _input = nullptr;
    QByteArray _bytes;
    std::vector<float> _block;
};

} // namespace velmora
