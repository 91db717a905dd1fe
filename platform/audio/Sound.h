#pragma once
// A sound file decoded once and played through audio::output().
#include <QString>
#include <cstdint>
#include <memory>
#include "platform/audio/AudioOutput.h"

class Sound {
public:
    // Decodes the WAV file; nullptr when it cannot be opened or decoded.
    static std::unique_ptr<Sound> open(const QString& path);
    explicit Sound(std::shared_ptr<const audio::Clip> clip, QString name = {});
    void Play() const;
    // Plays the clip due at a moment of the monotonic clock (microseconds).
    void PlayAt(std::int64_t dueMicros) const;
    const QString& name() const { return name_; }
    const audio::Clip& clip() const { return *clip_; }
private:
    std::shared_ptr<const audio::Clip> clip_;
    QString name_;
};
