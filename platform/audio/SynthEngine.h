#pragma once
// The program's sound: a FluidSynth General MIDI synthesizer and a clip
// mixer rendered together into one low-latency output stream.
//
// Notes go to FluidSynth through its thread-safe calls and start on the next
// 64-frame block the audio thread renders; clips go through the clip
// mixer's lock-free ring and start with the next buffer. Sounds due at a
// known moment (playNoteAt, playClipAt) travel on lock-free rings too and
// start at that moment's frame of the stream (notes: at the synthesizer's
// next 64-frame block from there). The audio thread itself never
// allocates or logs, and takes no lock but FluidSynth's own for the
// scheduled notes it starts.
//
// The stream runs only while there is something to sound: it closes a few
// seconds after the last sound has died away and opens again for the next
// one (or when wake() says sound is coming).
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "platform/audio/AudioOutput.h"
#include "platform/audio/ClipMixer.h"
#include "platform/audio/SpscQueue.h"
#include "platform/audio/StreamClock.h"

class QTimer;

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;

namespace audio {

class AudioStream;

struct EngineConfig {
    // The SoundFont to load; empty: the machine's General MIDI SoundFont.
    std::string soundFont;
    // Open no stream: the caller renders (the offline renderer of tests).
    bool offline = false;
    // Backends tried in order until one opens.
    std::vector<std::string> backends{"pulseaudio", "alsa", "sdl2"};
    int periodSize = 96;  // frames per period
    int periods = 2;
    // The stream closes once nothing has sounded for this long (0: never).
    int idleMillis = 5000;
    // The monotonic clock in microseconds that due moments are given on;
    // default std::chrono::steady_clock (the program's scheduler clock).
    std::function<std::int64_t()> clock;
    // Synthesizer level: a piano note at velocity 120 peaks near 0.2, about
    // 10 dB under the metronome clicks, which play at their own level.
    double gain = 0.8;
    // Receives the one-line notices (no SoundFont, no audio device).
    // Default: standard error.
    std::function<void(const std::string&)> notice;
};

class SynthEngine final : public Output {
public:
    explicit SynthEngine(EngineConfig config = {});
    ~SynthEngine() override;
    SynthEngine(const SynthEngine&) = delete;
    SynthEngine& operator=(const SynthEngine&) = delete;

    bool hasSoundFont() const { return soundFontId_ >= 0; }
    const std::string& soundFontPath() const { return soundFontPath_; }
    // The backend whose stream is open; empty when silent or offline.
    const std::string& backend() const { return backend_; }
    // A stream is open now (it rests while nothing sounds).
    bool streaming() const { return stream_ != nullptr; }
    // No stream could be opened at all.
    bool silent() const { return backend_.empty() && !config_.offline; }
    // Scheduled sounds that started after their due frame, since the start.
    long lateStarts() const { return clips_.lateStarts() + lateNotes_.load(std::memory_order_relaxed); }
    int instrument() const { return instrument_; }
    int sampleRate() const { return kEngineRate; }

    // Output. Called on the user-interface thread.
    void selectInstrument(int instrument) override;
    void playNote(int note, int velocity) override;
    void playClip(const std::shared_ptr<const Clip>& clip) override;
    void playNoteAt(int note, int velocity, std::int64_t dueMicros) override;
    void playClipAt(const std::shared_ptr<const Clip>& clip, std::int64_t dueMicros) override;
    void wake() override;
    // Closes the stream when nothing has sounded for idleMillis and nothing
    // sounds now (the engine's timer calls it every second while open).
    void restIfIdle();

    // Adds `frames` frames of synthesizer and clips into left/right. The
    // stream's audio thread calls it; offline, the caller does.
    void render(float* left, float* right, int frames) noexcept;

private:
    struct TimedNote {
        int note = 0;
        int velocity = 0;
        std::int64_t dueMicros = 0;  // the delay included
        std::uint32_t seq = 0;
    };
    struct PendingNote {
        TimedNote event;
        std::int64_t frame = 0;
    };
    static void renderThunk(void* self, float* left, float* right, int frames) noexcept;
    void say(const std::string& line) const;
    void loadSoundFont();
    bool openOutput();
    std::int64_t now() const;
    // Opens the stream again if it rests, and notes that `untilMicros` is
    // the last moment anything is due.
    void willSound(std::int64_t untilMicros);
    void renderSynth(float* left, float* right, int frames) noexcept;
    void takeTimedNotes() noexcept;
    void applyNote(const TimedNote& e) noexcept;
    void resetStreamState();

    EngineConfig config_;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    int soundFontId_ = -1;
    std::string soundFontPath_;
    int instrument_ = 1;
    ClipMixer clips_;
    std::string backend_;
    std::int64_t lastDue_ = 0;  // user-interface thread

    // Scheduled notes: user-interface thread -> audio thread.
    SpscQueue<TimedNote, 1024> timedNotes_;
    std::uint32_t seq_ = 0;  // user-interface thread
    // Per note, the last sequence number an immediate note-off cancelled.
    std::array<std::atomic<std::uint32_t>, 128> cancelled_{};
    std::atomic<long> lateNotes_{0};
    // Audio thread (or the user-interface thread while no stream is open).
    std::array<PendingNote, 1024> pending_{};
    int pendingCount_ = 0;
    std::int64_t streamFrame_ = 0;
    StreamClock streamClock_;

    std::unique_ptr<QTimer> idleTimer_;
    std::unique_ptr<AudioStream> stream_;  // declared last: stopped first
};

// Starts the program's sound: creates the engine with the default
// configuration and installs it as audio::output(). Never fails: without a
// device or SoundFont the engine stays (partly) silent and says so once on
// standard error. Keep the result alive for as long as sound is wanted;
// destroying it restores the silent output (as destroying any installed
// engine does).
std::unique_ptr<SynthEngine> startDefaultOutput();

}  // namespace audio
