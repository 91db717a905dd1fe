#include "platform/audio/AudioStream.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <fluidsynth.h>
#ifdef BEATLARK_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif
#ifdef BEATLARK_HAVE_PULSE
#include <pulse/pulseaudio.h>
#endif

#include <dirent.h>
#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

namespace audio {
namespace {

// The threads of this process.
std::set<long> threadIds() {
    std::set<long> ids;
    if (DIR* dir = opendir("/proc/self/task")) {
        while (const dirent* e = readdir(dir))
            if (e->d_name[0] != '.') ids.insert(std::strtol(e->d_name, nullptr, 10));
        closedir(dir);
    }
    return ids;
}

// The threads a driver started that feed the device: FluidSynth raises its
// own to real-time priority, but PulseAudio's client library moves the
// sound to the server from a thread of its own, which a busy machine would
// otherwise hold up. Where the system allows it, every thread the driver
// started gets FluidSynth's priority; elsewhere they stay as they are.
void raisePriority(const std::set<long>& before, fluid_settings_t* settings) {
    int prio = 60;
    fluid_settings_getint(settings, "audio.realtime-prio", &prio);
    if (prio <= 0) return;
    sched_param param{};
    param.sched_priority = std::clamp(prio, sched_get_priority_min(SCHED_FIFO), sched_get_priority_max(SCHED_FIFO));
    for (long id : threadIds())
        if (!before.count(id) && sched_getscheduler(pid_t(id)) == SCHED_OTHER)
            sched_setscheduler(pid_t(id), SCHED_FIFO, &param);
}

// A stream through one of FluidSynth's drivers, in callback mode.
class FluidStream final : public AudioStream {
public:
    FluidStream(RenderFn render, void* context) : render_(render), context_(context) {}
    ~FluidStream() override {
        if (driver_) delete_fluid_audio_driver(driver_);
    }
    bool open(fluid_settings_t* settings) {
        const auto before = threadIds();
        driver_ = new_fluid_audio_driver2(settings, &FluidStream::callback, this);
        if (driver_) raisePriority(before, settings);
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

#ifdef BEATLARK_HAVE_PULSE
// A PulseAudio stream of our own. FluidSynth's PulseAudio driver keeps the
// server's buffer one period long and renders on a thread apart from the
// one that talks to the server, so on a busy machine the server runs dry.
// Here the server asks for sound in the client library's own thread, which
// renders it there: `periods` periods stay queued, and the server asks for
// one more period whenever one has been played.
class PulseStream final : public AudioStream {
public:
    PulseStream(RenderFn render, void* context) : render_(render), context_(context) {}
    ~PulseStream() override {
        if (!loop_) return;
        pa_threaded_mainloop_lock(loop_);
        if (stream_) {
            pa_stream_disconnect(stream_);
            pa_stream_unref(stream_);
        }
        if (context_pa_) pa_context_disconnect(context_pa_);
        pa_threaded_mainloop_unlock(loop_);
        pa_threaded_mainloop_stop(loop_);
        if (context_pa_) pa_context_unref(context_pa_);
        pa_threaded_mainloop_free(loop_);
    }
    bool open(fluid_settings_t* settings) {
        double rate = 44100;
        int period = 64, periods = 2;
        fluid_settings_getnum(settings, "synth.sample-rate", &rate);
        fluid_settings_getint(settings, "audio.period-size", &period);
        fluid_settings_getint(settings, "audio.periods", &periods);
        scratch_ = std::max(period, 4096);
        left_.assign(std::size_t(scratch_), 0.f);
        right_.assign(std::size_t(scratch_), 0.f);
        loop_ = pa_threaded_mainloop_new();
        if (!loop_) return false;
        pa_proplist* props = pa_proplist_new();
        pa_proplist_sets(props, PA_PROP_MEDIA_ROLE, "game");
        context_pa_ = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop_), "Beatlark", props);
        pa_proplist_free(props);
        if (!context_pa_) return false;
        pa_context_set_state_callback(context_pa_, &PulseStream::signal, loop_);
        if (pa_context_connect(context_pa_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return false;
        const auto before = threadIds();
        pa_threaded_mainloop_lock(loop_);
        if (pa_threaded_mainloop_start(loop_) < 0) {
            pa_threaded_mainloop_unlock(loop_);
            return false;
        }
        raisePriority(before, settings);
        bool ok = waitContext();
        if (ok) {
            const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, std::uint32_t(rate), 2};
            stream_ = pa_stream_new(context_pa_, "Beatlark", &format, nullptr);
            ok = stream_ != nullptr;
        }
        if (ok) {
            const std::uint32_t frameBytes = 2 * sizeof(float);
            pa_buffer_attr attr{};
            attr.maxlength = std::uint32_t(-1);
            attr.tlength = std::uint32_t(period * std::max(periods, 2)) * frameBytes;
            // No pre-buffering: after an underrun the server plays on at
            // once, instead of waiting for a full buffer and playing every
            // later frame that much later (it still replays what came late
            // as far as the sink can rewind).
            attr.prebuf = 0;
            attr.minreq = std::uint32_t(period) * frameBytes;
            attr.fragsize = std::uint32_t(-1);
            pa_stream_set_state_callback(stream_, &PulseStream::signalStream, loop_);
            pa_stream_set_write_callback(stream_, &PulseStream::write, this);
            int adjust = 1;
            fluid_settings_getint(settings, "audio.pulseaudio.adjust-latency", &adjust);
            const auto flags = pa_stream_flags_t(adjust ? PA_STREAM_ADJUST_LATENCY : 0);
            ok = pa_stream_connect_playback(stream_, nullptr, &attr, flags, nullptr, nullptr) == 0 && waitStream();
        }
        pa_threaded_mainloop_unlock(loop_);
        return ok;
    }

private:
    static void signal(pa_context*, void* loop) { pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0); }
    static void signalStream(pa_stream*, void* loop) { signal(nullptr, loop); }
    // With the loop's lock held: waits until the state is ready (true) or
    // has failed (false).
    template <typename State, typename Good>
    bool waitReady(State state, decltype(state()) ready, Good good) {
        for (auto s = state(); s != ready; s = state()) {
            if (!good(s)) return false;
            pa_threaded_mainloop_wait(loop_);
        }
        return true;
    }
    bool waitContext() {
        return waitReady([this] { return pa_context_get_state(context_pa_); }, PA_CONTEXT_READY,
                         [](pa_context_state_t s) { return PA_CONTEXT_IS_GOOD(s); });
    }
    bool waitStream() {
        return waitReady([this] { return pa_stream_get_state(stream_); }, PA_STREAM_READY,
                         [](pa_stream_state_t s) { return PA_STREAM_IS_GOOD(s); });
    }
    // The client library's thread, when the server has room for `bytes`.
    static void write(pa_stream* s, std::size_t bytes, void* data) {
        auto* self = static_cast<PulseStream*>(data);
        constexpr std::size_t frameBytes = 2 * sizeof(float);
        while (bytes >= frameBytes) {
            void* buffer = nullptr;
            std::size_t room = bytes;
            if (pa_stream_begin_write(s, &buffer, &room) < 0 || !buffer) return;
            const int frames = int(std::min(room / frameBytes, std::size_t(self->scratch_)));
            std::fill_n(self->left_.data(), frames, 0.f);
            std::fill_n(self->right_.data(), frames, 0.f);
            self->render_(self->context_, self->left_.data(), self->right_.data(), frames);
            auto* out = static_cast<float*>(buffer);
            for (int i = 0; i < frames; ++i) {
                out[2 * i] = self->left_[std::size_t(i)];
                out[2 * i + 1] = self->right_[std::size_t(i)];
            }
            if (pa_stream_write(s, buffer, std::size_t(frames) * frameBytes, nullptr, 0, PA_SEEK_RELATIVE) < 0) return;
            bytes -= std::size_t(frames) * frameBytes;
        }
    }
    RenderFn render_;
    void* context_;
    int scratch_ = 4096;
    std::vector<float> left_, right_;
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_pa_ = nullptr;
    pa_stream* stream_ = nullptr;
};
#endif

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
#ifdef BEATLARK_HAVE_PULSE
    if (backend == "pulseaudio") {
        auto stream = std::make_unique<PulseStream>(render, context);
        if (stream->open(settings)) return stream;
        return nullptr;
    }
#endif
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
