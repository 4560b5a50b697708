#include "platform/QtMicrophone.h"

#include "platform/MicrophoneTunables.h"

#include <QAudioSource>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QtGlobal>

#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
#include <QPermissions>
#endif

#include <cstring>

namespace velmora {

using namespace microphone_config;

namespace {
QAudioFormat formatOf(QAudioFormat::SampleFormat sampleFormat) {
    QAudioFormat format;
    format.setSampleRate(kSampleRateHz);
    format.setChannelCount(1);
    format.setSampleFormat(sampleFormat);
    return format;
}
} // namespace

QtMicrophone::QtMicrophone() : _device(QMediaDevices::defaultAudioInput()) {
    if (_device.isNull())
        return;
    for (const auto sampleFormat : {QAudioFormat::Float, QAudioFormat::Int16}) {
        if (_device.isFormatSupported(formatOf(sampleFormat))) {
            _format = formatOf(sampleFormat);
            break;
        }
    }
}

QtMicrophone::~QtMicrophone() {
    if (_source)
        _source->stop();
}

bool QtMicrophone::permitted() const {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    if (auto* app = QCoreApplication::instance()) {
        const Qt::PermissionStatus status = app->checkPermission(QMicrophonePermission{});
        if (status == Qt::PermissionStatus::Undetermined) {
            // Asked once; the learner's answer counts from the next opening of a panel.
            app->requestPermission(QMicrophonePermission{}, [](const QPermission&) {});
            return false;
        }
        return status == Qt::PermissionStatus::Granted;
    }
#endif
    return true;
}

bool QtMicrophone::available() const {
    return !_device.isNull() && _format.isValid() && permitted();
}

QString QtMicrophone::name() const {
    return _device.description();
}

void QtMicrophone::startCapture() {
    if (!available())
        return;
    _source = std::make_unique<QAudioSource>(_device, _format);
    _input = _source->start();
    if (!_input) {
        _source.reset();
        return;
    }
    connect(_input, &QIODevice::readyRead, this, &QtMicrophone::onReadyRead);
}

void QtMicrophone::stopCapture() {
    if (_input)
        disconnect(_input, nullptr, this, nullptr);
    _input = nullptr;
    if (_source)
        _source->stop();
    _source.reset();
    _bytes.clear();
}

void QtMicrophone::onReadyRead() {
    if (!_input)
        return;
    _bytes += _input->readAll();
    const int bytesPerSample = _format.bytesPerSample();
    const qsizetype count = _bytes.size() / bytesPerSample;
    if (count == 0)
        return;
    if (_block.size() < std::size_t(count))
        _block.resize(std::size_t(count));
    const char* data = _bytes.constData();
    for (qsizetype i = 0; i < count; ++i) {
        if (_format.sampleFormat() == QAudioFormat::Float) {
            std::memcpy(&_block[std::size_t(i)], data + i * 4, 4);
        } else {
            qint16 value;
            std::memcpy(&value, data + i * 2, 2);
            _block[std::size_t(i)] = float(value) / 32768.0f;
        }
    }
    _bytes.remove(0, count * bytesPerSample);
    deliver(std::span<const float>(_block.data(), std::size_t(count)));
}

} // namespace velmora
