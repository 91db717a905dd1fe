#include "platform/audio/Sound.h"

#include <sndfile.h>

#include <QFileInfo>

#include "platform/audio/ClipConvert.h"

std::unique_ptr<Sound> Sound::open(const QString& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file) return nullptr;
    std::vector<float> samples;
    if (info.channels > 0 && info.frames > 0 && info.frames < (1LL << 28) / info.channels) {
        samples.resize(static_cast<std::size_t>(info.frames) * info.channels);
        const sf_count_t got = sf_readf_float(file, samples.data(), info.frames);
        samples.resize(static_cast<std::size_t>(std::max<sf_count_t>(got, 0)) * info.channels);
    }
    sf_close(file);
    auto clip = audio::makeClip(samples, info.channels, info.samplerate);
    if (clip.frames() == 0) return nullptr;
    return std::make_unique<Sound>(std::make_shared<const audio::Clip>(std::move(clip)),
                                   QFileInfo(path).completeBaseName());
}

Sound::Sound(std::shared_ptr<const audio::Clip> clip, QString name)
    : clip_(std::move(clip)), name_(std::move(name)) {}

void Sound::Play() const { audio::output().playClip(clip_); }
void Sound::PlayAt(std::int64_t dueMicros) const { audio::output().playClipAt(clip_, dueMicros); }
