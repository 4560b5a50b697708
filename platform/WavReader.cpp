#include "platform/WavReader.h"

#include <memory>
#include <sndfile.h>

namespace velmora {

Result<WavRecording> readWav(const QString& path) {
    SF_INFO info{};
    const QByteArray name = path.toLocal8Bit();
    std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> file(sf_open(name.constData(), SFM_READ, &info),
                                                     sf_close);
    if (!file)
        return Result<WavRecording>::failure(
            QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(sf_strerror(nullptr))));
    const int major = info.format & SF_FORMAT_TYPEMASK;
    const int minor = info.format & SF_FORMAT_SUBMASK;
    if (major != SF_FORMAT_WAV && major != SF_FORMAT_WAVEX)
        return Result<WavRecording>::failure(QStringLiteral("%1: not a WAV file").arg(path));
    if (minor != SF_FORMAT_PCM_16 && minor != SF_FORMAT_FLOAT)
        return Result<WavRecording>::failure(
            QStringLiteral("%1: samples are neither 16-bit PCM nor 32-bit float").arg(path));
    if (info.channels < 1 || info.frames < 0)
        return Result<WavRecording>::failure(QStringLiteral("%1: no audio channel").arg(path));
    WavRecording recording;
    recording.sampleRate = info.samplerate;
    recording.samples.resize(std::size_t(info.frames));
    std::vector<float> frames(std::size_t(info.channels) * 4096);
    sf_count_t done = 0;
    while (done < info.frames) {
        const sf_count_t got = sf_readf_float(file.get(), frames.data(), 4096);
        if (got <= 0)
            break;
        for (sf_count_t i = 0; i < got && done + i < info.frames; ++i)
            recording.samples[std::size_t(done + i)] = frames[std::size_t(i * info.channels)];
        done += got;
    }
    if (done < info.frames)
        return Result<WavRecording>::failure(
            QStringLiteral("%1: the audio data ends early").arg(path));
    return Result<WavRecording>::success(std::move(recording));
}

} // namespace velmora
