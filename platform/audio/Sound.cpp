#include "platform/audio/Sound.h"

// Placeholder decoder: the real one (libsndfile) replaces this file.
std::unique_ptr<Sound> Sound::open(const QString&) { return nullptr; }

Sound::Sound(std::shared_ptr<const audio::Clip> clip, QString name)
    : clip_(std::move(clip)), name_(std::move(name)) {}

void Sound::Play() const { audio::output().playClip(clip_); }
