#include "platform/audio/Sound.h"

#include <sndfile.h>

#include <QFileInfo>
#include <cstdio>

#include "platform/audio/ClipConvert.h"

namespace {

// What a sound of this program can be. A header outside these bounds is
// damaged, and believing it could cost gigabytes (a rate of 1 Hz turns
// every sample into 44100 when it is brought to the engine's rate).
constexpr int kMinRate = 8000, kMaxRate = 192000;
constexpr int kMaxChannels = 2;
constexpr sf_count_t kMaxSeconds = 10;  // the program's own are about a second

bool saneFormat(const SF_INFO& info) {
    return info.samplerate >= kMinRate && info.samplerate <= kMaxRate && info.channels >= 1 &&
           info.channels <= kMaxChannels && info.frames > 0 && info.frames <= kMaxSeconds * info.samplerate;
}

}  // namespace

std::unique_ptr<Sound> Sound::open(const QString& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file) return nullptr;
    if (!saneFormat(info)) {
        sf_close(file);
        std::fprintf(stderr,
                     "beatlark: %s is no sound this program can play (%d channels, %d Hz, %lld frames); it stays silent\n",
                     QFile::encodeName(path).constData(), info.channels, info.samplerate,
                     static_cast<long long>(info.frames));
        return nullptr;
    }
    std::vector<float> samples(static_cast<std::size_t>(info.frames) * info.channels);
    const sf_count_t got = sf_readf_float(file, samples.data(), info.frames);
    samples.resize(static_cast<std::size_t>(std::max<sf_count_t>(got, 0)) * info.channels);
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
