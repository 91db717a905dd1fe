#pragma once
// One open output stream whose audio thread calls back into our renderer.
#include <memory>
#include <string>

typedef struct _fluid_hashtable_t fluid_settings_t;

namespace audio {

// Fills left/right (already zeroed) with `frames` frames. Runs on the audio
// thread: it must not block, lock, allocate or log.
using RenderFn = void (*)(void* context, float* left, float* right, int frames) noexcept;

class AudioStream {
public:
    virtual ~AudioStream() = default;  // stops the audio thread before returning
};

// Opens a stream through the named backend ("pulseaudio", "alsa", "sdl2")
// with the rate, period size and periods in `settings`; nullptr when the
// backend has no device or is not available.
std::unique_ptr<AudioStream> openStream(fluid_settings_t* settings, const std::string& backend,
                                        RenderFn render, void* context);

}  // namespace audio
