#include "platform/audio/AudioStream.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <fluidsynth.h>
#ifdef BEATLARK_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

#include <algorithm>
#include <vector>

namespace audio {
namespace {

// A stream through one of FluidSynth's drivers, in callback mode.
class FluidStream final : public AudioStream {
public:
    FluidStream(RenderFn render, void* context) : render_(render), context_(context) {}
    ~FluidStream() override {
        if (driver_) delete_fluid_audio_driver(driver_);
    }
    bool open(fluid_settings_t* settings) {
        driver_ = new_fluid_audio_driver2(settings, &FluidStream::callback, this);
        return driver_ != nullptr;
    }

private:
    static int callback(void* data, int len, int, float*[], int nout, float* out[]) {
        auto* self = static_cast<FluidStream*>(data);
        if (nout < 2) return FLUID_FAILED;
        self->render_(self->context_, out[0], out[1], len);
        return FLUID_OK;
    }
    RenderFn render_;
    void* context_;
    fluid_audio_driver_t* driver_ = nullptr;
};

// FluidSynth's SDL2 driver has no callback mode, so this stream opens SDL's
// audio device itself. libSDL2 is already loaded as a dependency of
// FluidSynth; its functions are looked up at run time, which keeps SDL off
// the program's link line.
struct SdlApi {
    decltype(&SDL_WasInit) wasInit = nullptr;
    decltype(&SDL_InitSubSystem) initSubSystem = nullptr;
    decltype(&SDL_OpenAudioDevice) openAudioDevice = nullptr;
    decltype(&SDL_PauseAudioDevice) pauseAudioDevice = nullptr;
    decltype(&SDL_CloseAudioDevice) closeAudioDevice = nullptr;
    decltype(&SDL_QuitSubSystem) quitSubSystem = nullptr;
    decltype(&SDL_SetHintWithPriority) setHint = nullptr;

    bool load() {
        wasInit = reinterpret_cast<decltype(wasInit)>(dlsym(RTLD_DEFAULT, "SDL_WasInit"));
        initSubSystem = reinterpret_cast<decltype(initSubSystem)>(dlsym(RTLD_DEFAULT, "SDL_InitSubSystem"));
        openAudioDevice = reinterpret_cast<decltype(openAudioDevice)>(dlsym(RTLD_DEFAULT, "SDL_OpenAudioDevice"));
        pauseAudioDevice = reinterpret_cast<decltype(pauseAudioDevice)>(dlsym(RTLD_DEFAULT, "SDL_PauseAudioDevice"));
        closeAudioDevice = reinterpret_cast<decltype(closeAudioDevice)>(dlsym(RTLD_DEFAULT, "SDL_CloseAudioDevice"));
        quitSubSystem = reinterpret_cast<decltype(quitSubSystem)>(dlsym(RTLD_DEFAULT, "SDL_QuitSubSystem"));
        setHint = reinterpret_cast<decltype(setHint)>(dlsym(RTLD_DEFAULT, "SDL_SetHintWithPriority"));
        return wasInit && initSubSystem && openAudioDevice && pauseAudioDevice && closeAudioDevice && quitSubSystem &&
               setHint;
    }
};

class SdlStream final : public AudioStream {
public:
    SdlStream(RenderFn render, void* context) : render_(render), context_(context) {}
    ~SdlStream() override {
        if (device_) {
            sdl_.pauseAudioDevice(device_, 1);
            sdl_.closeAudioDevice(device_);
            --openDevices_;
        }
    }
    bool open(fluid_settings_t* settings) {
        if (!sdl_.load()) return false;
        // SDL picks its own backend when its audio starts; start it afresh so
        // a sound server that has come up since the last attempt is found
        // (only when it was started here and no device of ours is open).
        static bool startedHere = false;
        if (startedHere && openDevices_ == 0 && sdl_.wasInit(SDL_INIT_AUDIO)) sdl_.quitSubSystem(SDL_INIT_AUDIO);
        if (!sdl_.wasInit(SDL_INIT_AUDIO)) {
            // SDL would otherwise take SIGINT and SIGTERM for itself and turn
            // them into events nobody reads, and the program could not be
            // ended; the program handles them itself.
            sdl_.setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
            if (sdl_.initSubSystem(SDL_INIT_AUDIO) != 0) return false;
            startedHere = true;
        }
        double rate = 44100;
        int period = 64;
        fluid_settings_getnum(settings, "synth.sample-rate", &rate);
        fluid_settings_getint(settings, "audio.period-size", &period);
        int frames = 1;
        while (frames < period) frames *= 2;  // SDL wants a power of two
        SDL_AudioSpec want{};
        want.freq = static_cast<int>(rate);
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = static_cast<Uint16>(frames);
        want.callback = &SdlStream::callback;
        want.userdata = this;
        SDL_AudioSpec got{};
        // Scratch room before the device exists, so the audio thread never
        // sees it change; the callback renders any larger request in parts.
        left_.assign(8192, 0.f);
        right_.assign(8192, 0.f);
        // No changes allowed: SDL converts, so the callback sees our format.
        device_ = sdl_.openAudioDevice(nullptr, 0, &want, &got, 0);
        if (!device_) return false;
        ++openDevices_;
        sdl_.pauseAudioDevice(device_, 0);
        return true;
    }

private:
    static void callback(void* data, Uint8* stream, int bytes) {
        auto* self = static_cast<SdlStream*>(data);
        auto* out = reinterpret_cast<float*>(stream);
        int total = bytes / static_cast<int>(2 * sizeof(float));
        const int room = static_cast<int>(self->left_.size());
        while (total > 0) {
            const int n = std::min(total, room);
            std::fill_n(self->left_.data(), n, 0.f);
            std::fill_n(self->right_.data(), n, 0.f);
            self->render_(self->context_, self->left_.data(), self->right_.data(), n);
            for (int i = 0; i < n; ++i) {
                out[2 * i] = self->left_[i];
                out[2 * i + 1] = self->right_[i];
            }
            out += 2 * n;
            total -= n;
        }
    }
    static inline int openDevices_ = 0;  // user-interface thread only
    SdlApi sdl_;
    RenderFn render_;
    void* context_;
    SDL_AudioDeviceID device_ = 0;
    std::vector<float> left_, right_;
};

}  // namespace

std::unique_ptr<AudioStream> openStream(fluid_settings_t* settings, const std::string& backend,
                                        RenderFn render, void* context) {
    if (backend == "sdl2") {
        auto stream = std::make_unique<SdlStream>(render, context);
        if (stream->open(settings)) return stream;
        return nullptr;
    }
    if (fluid_settings_setstr(settings, "audio.driver", backend.c_str()) != FLUID_OK) return nullptr;
#ifdef BEATLARK_HAVE_ALSA
    // ALSA decides once per process whether its default device is the sound
    // server; read its configuration afresh so each attempt sees the present.
    if (backend == "alsa") snd_config_update_free_global();
#endif
    auto stream = std::make_unique<FluidStream>(render, context);
    if (stream->open(settings)) return stream;
    return nullptr;
}

}  // namespace audio
