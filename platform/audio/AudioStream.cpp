#include "platform/audio/AudioStream.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <fluidsynth.h>
#include <pthread.h>
#include <sched.h>
#ifdef BEATLARK_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif
#ifdef BEATLARK_HAVE_PULSE
#include <pulse/pulseaudio.h>
#endif

#include <algorithm>

namespace audio {

namespace {
constexpr int kRealtimePriority = 60;  // what FluidSynth gives its own audio threads
}  // namespace

void raiseOwnPriority() noexcept {
    thread_local bool raised = false;
    if (raised) return;
    raised = true;
    int policy = SCHED_OTHER;
    sched_param param{};
    if (pthread_getschedparam(pthread_self(), &policy, &param) != 0 || policy != SCHED_OTHER) return;
    param.sched_priority =
        std::clamp(kRealtimePriority, sched_get_priority_min(SCHED_FIFO), sched_get_priority_max(SCHED_FIFO));
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);  // refused without the right: stays as it is
}

void renderInterleaved(Renderer& renderer, RenderScratch& scratch, float* out, int frames, std::int64_t leadMicros,
                       int rate) noexcept {
    const int room = int(scratch.left.size());
    for (int done = 0; done < frames;) {
        const int n = std::min(frames - done, room);
        std::fill_n(scratch.left.data(), n, 0.f);
        std::fill_n(scratch.right.data(), n, 0.f);
        renderer.render(scratch.left.data(), scratch.right.data(), n,
                        leadMicros + std::int64_t(done) * 1'000'000 / std::max(rate, 1));
        for (int i = 0; i < n; ++i) {
            out[2 * (done + i)] = scratch.left[std::size_t(i)];
            out[2 * (done + i) + 1] = scratch.right[std::size_t(i)];
        }
        done += n;
    }
}

namespace {

// A stream through FluidSynth's ALSA driver in callback mode, on settings
// of its own.
class FluidStream final : public AudioStream {
public:
    FluidStream(const StreamSettings& settings, Renderer& renderer) : settings_(settings), renderer_(renderer) {}
    ~FluidStream() override {
        if (driver_) delete_fluid_audio_driver(driver_);
        if (fluid_) delete_fluid_settings(fluid_);
    }
    bool open() {
        fluid_ = new_fluid_settings();
        if (!fluid_) return false;
        fluid_settings_setstr(fluid_, "audio.driver", settings_.backend.c_str());
        fluid_settings_setnum(fluid_, "synth.sample-rate", settings_.rate);
        fluid_settings_setint(fluid_, "audio.period-size", settings_.periodFrames);
        fluid_settings_setint(fluid_, "audio.periods", settings_.periods);
        driver_ = new_fluid_audio_driver2(fluid_, &FluidStream::callback, this);
        return driver_ != nullptr;
    }

private:
    static int callback(void* data, int len, int, float*[], int nout, float* out[]) {
        auto* self = static_cast<FluidStream*>(data);
        if (nout < 2) return FLUID_FAILED;
        raiseOwnPriority();
        std::fill_n(out[0], len, 0.f);
        std::fill_n(out[1], len, 0.f);
        self->renderer_.render(out[0], out[1], len, self->settings_.nominalLeadMicros());
        self->renderer_.takeFlush();  // the driver keeps only its own periods: nothing further to drop
        return FLUID_OK;
    }
    StreamSettings settings_;
    Renderer& renderer_;
    fluid_settings_t* fluid_ = nullptr;  // the driver's own FluidSynth settings
    fluid_audio_driver_t* driver_ = nullptr;
};

#ifdef BEATLARK_HAVE_PULSE
// A PulseAudio stream of our own: the server asks for sound in the client
// library's thread, which renders it there; `periods` periods stay queued
// and the server asks for one more whenever one has been played. The lead
// of every buffer is the stream's own latency report.
class PulseStream final : public AudioStream {
public:
    PulseStream(const StreamSettings& settings, Renderer& renderer)
        : settings_(settings), renderer_(renderer), interleaved_(2 * std::size_t(std::max(settings.periodFrames, 4096))) {}
    ~PulseStream() override {
        if (!loop_) return;
        pa_threaded_mainloop_lock(loop_);
        if (stream_) {
            pa_stream_set_write_callback(stream_, nullptr, nullptr);
            pa_stream_set_state_callback(stream_, nullptr, nullptr);
            pa_stream_disconnect(stream_);
            pa_stream_unref(stream_);
        }
        if (context_) {
            pa_context_set_state_callback(context_, nullptr, nullptr);
            pa_context_disconnect(context_);
        }
        pa_threaded_mainloop_unlock(loop_);
        pa_threaded_mainloop_stop(loop_);
        if (context_) pa_context_unref(context_);
        pa_threaded_mainloop_free(loop_);
    }
    bool open() {
        loop_ = pa_threaded_mainloop_new();
        if (!loop_) return false;
        pa_proplist* props = pa_proplist_new();
        pa_proplist_sets(props, PA_PROP_MEDIA_ROLE, "game");
        context_ = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop_), settings_.name.c_str(), props);
        pa_proplist_free(props);
        if (!context_) return false;
        pa_context_set_state_callback(context_, &PulseStream::contextChanged, this);
        if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return false;
        pa_threaded_mainloop_lock(loop_);
        if (pa_threaded_mainloop_start(loop_) < 0) {
            pa_threaded_mainloop_unlock(loop_);
            return false;
        }
        bool ok = waitContext();
        if (ok) {
            const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, std::uint32_t(settings_.rate), 2};
            stream_ = pa_stream_new(context_, settings_.name.c_str(), &format, nullptr);
            ok = stream_ != nullptr;
        }
        if (ok) {
            const std::uint32_t frameBytes = 2 * sizeof(float);
            pa_buffer_attr attr{};
            attr.maxlength = std::uint32_t(-1);
            attr.tlength = std::uint32_t(settings_.periodFrames * std::max(settings_.periods, 2)) * frameBytes;
            // No pre-buffering: after an underrun the server plays on at
            // once, and the stream keeps its timeline.
            attr.prebuf = 0;
            attr.minreq = std::uint32_t(settings_.periodFrames) * frameBytes;
            attr.fragsize = std::uint32_t(-1);
            pa_stream_set_state_callback(stream_, &PulseStream::streamChanged, this);
            pa_stream_set_write_callback(stream_, &PulseStream::write, this);
            const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_AUTO_TIMING_UPDATE |
                                                 PA_STREAM_INTERPOLATE_TIMING);
            ok = pa_stream_connect_playback(stream_, nullptr, &attr, flags, nullptr, nullptr) == 0 && waitStream();
        }
        ready_ = ok;
        pa_threaded_mainloop_unlock(loop_);
        return ok;
    }

private:
    // Both state callbacks run on the client library's thread. Once the
    // stream is ready, a failed or ended state means the server went away.
    static void contextChanged(pa_context* c, void* data) {
        auto* self = static_cast<PulseStream*>(data);
        if (self->ready_ && !PA_CONTEXT_IS_GOOD(pa_context_get_state(c))) self->lost_.store(true, std::memory_order_release);
        pa_threaded_mainloop_signal(self->loop_, 0);
    }
    static void streamChanged(pa_stream* s, void* data) {
        auto* self = static_cast<PulseStream*>(data);
        if (self->ready_ && !PA_STREAM_IS_GOOD(pa_stream_get_state(s))) self->lost_.store(true, std::memory_order_release);
        pa_threaded_mainloop_signal(self->loop_, 0);
    }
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
        return waitReady([this] { return pa_context_get_state(context_); }, PA_CONTEXT_READY,
                         [](pa_context_state_t s) { return PA_CONTEXT_IS_GOOD(s); });
    }
    bool waitStream() {
        return waitReady([this] { return pa_stream_get_state(stream_); }, PA_STREAM_READY,
                         [](pa_stream_state_t s) { return PA_STREAM_IS_GOOD(s); });
    }
    // How long until the next frame written is heard: the stream's latency
    // (what the server holds plus the sink's own), else the nominal lead.
    std::int64_t lead(pa_stream* s) const {
        pa_usec_t latency = 0;
        int negative = 0;
        const std::int64_t reported = pa_stream_get_latency(s, &latency, &negative) == 0 && !negative
                                          ? std::int64_t(latency)
                                          : settings_.nominalLeadMicros();
        return std::max<std::int64_t>(reported - settings_.heardEarlierMicros, 1);
    }
    // The client library's thread, when the server has room for `bytes`.
    static void write(pa_stream* s, std::size_t bytes, void* data) {
        auto* self = static_cast<PulseStream*>(data);
        raiseOwnPriority();
        constexpr std::size_t frameBytes = 2 * sizeof(float);
        const std::size_t room = self->interleaved_.size() / 2;
        while (bytes >= frameBytes) {
            const int frames = int(std::min(bytes / frameBytes, room));
            renderInterleaved(self->renderer_, self->scratch_, self->interleaved_.data(), frames, self->lead(s),
                              self->settings_.rate);
            // Cancelled sounds may already sit in the server's buffer: it
            // drops everything not yet played, and this buffer follows.
            if (self->renderer_.takeFlush()) pa_operation_unref(pa_stream_flush(s, nullptr, nullptr));
            if (pa_stream_write(s, self->interleaved_.data(), std::size_t(frames) * frameBytes, nullptr, 0,
                                PA_SEEK_RELATIVE) < 0)
                return;
            bytes -= std::size_t(frames) * frameBytes;
        }
    }
    StreamSettings settings_;
    Renderer& renderer_;
    RenderScratch scratch_;
    std::vector<float> interleaved_;
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    std::atomic<bool> ready_{false};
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

    template <typename F>
    static void look(F& f, const char* name) {
        f = reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
    }
    bool load() {
        look(wasInit, "SDL_WasInit");
        look(initSubSystem, "SDL_InitSubSystem");
        look(openAudioDevice, "SDL_OpenAudioDevice");
        look(pauseAudioDevice, "SDL_PauseAudioDevice");
        look(closeAudioDevice, "SDL_CloseAudioDevice");
        look(quitSubSystem, "SDL_QuitSubSystem");
        look(setHint, "SDL_SetHintWithPriority");
        return wasInit && initSubSystem && openAudioDevice && pauseAudioDevice && closeAudioDevice && quitSubSystem &&
               setHint;
    }
};

class SdlStream final : public AudioStream {
public:
    SdlStream(const StreamSettings& settings, Renderer& renderer) : settings_(settings), renderer_(renderer) {}
    ~SdlStream() override {
        if (device_) {
            sdl_.pauseAudioDevice(device_, 1);
            sdl_.closeAudioDevice(device_);
            --openDevices_;
        }
    }
    bool open() {
        if (!sdl_.load()) return false;
        // SDL picks its own backend when its audio starts; start it afresh so
        // a sound server that has come up since the last attempt is found
        // (only when it was started here and no device of ours is open).
        if (startedHere_ && openDevices_ == 0 && sdl_.wasInit(SDL_INIT_AUDIO)) sdl_.quitSubSystem(SDL_INIT_AUDIO);
        if (!sdl_.wasInit(SDL_INIT_AUDIO)) {
            // SDL would otherwise take SIGINT and SIGTERM for itself and turn
            // them into events nobody reads, and the program could not be
            // ended; the program handles them itself.
            sdl_.setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
            if (sdl_.initSubSystem(SDL_INIT_AUDIO) != 0) return false;
            startedHere_ = true;
        }
        int frames = 1;
        while (frames < settings_.periodFrames) frames *= 2;  // SDL wants a power of two
        SDL_AudioSpec want{};
        want.freq = settings_.rate;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = static_cast<Uint16>(frames);
        want.callback = &SdlStream::callback;
        want.userdata = this;
        SDL_AudioSpec got{};
        // Set before the device exists: its thread reads it from the first buffer.
        lead_ = 2 * std::int64_t(frames) * 1'000'000 / settings_.rate;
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
        raiseOwnPriority();
        renderInterleaved(self->renderer_, self->scratch_, reinterpret_cast<float*>(stream),
                          bytes / int(2 * sizeof(float)), self->lead_, self->settings_.rate);
        self->renderer_.takeFlush();  // SDL keeps only its own buffer: nothing further to drop
    }
    // The thread that opens and closes streams only.
    static inline int openDevices_ = 0;
    static inline bool startedHere_ = false;
    SdlApi sdl_;
    StreamSettings settings_;
    Renderer& renderer_;
    RenderScratch scratch_;
    std::int64_t lead_ = 0;
    SDL_AudioDeviceID device_ = 0;
};

template <typename Stream>
std::unique_ptr<AudioStream> opened(const StreamSettings& settings, Renderer& renderer) {
    auto stream = std::make_unique<Stream>(settings, renderer);
    if (stream->open()) return stream;
    return nullptr;
}

}  // namespace

std::unique_ptr<AudioStream> openStream(const StreamSettings& settings, Renderer& renderer) {
    if (settings.backend == "sdl2") return opened<SdlStream>(settings, renderer);
#ifdef BEATLARK_HAVE_PULSE
    if (settings.backend == "pulseaudio") return opened<PulseStream>(settings, renderer);
#endif
#ifdef BEATLARK_HAVE_ALSA
    // ALSA decides once per process whether its default device is the sound
    // server; read its configuration afresh so each attempt sees the present.
    if (settings.backend == "alsa") snd_config_update_free_global();
#endif
    if (settings.backend != "alsa") return nullptr;
    return opened<FluidStream>(settings, renderer);
}

}  // namespace audio
