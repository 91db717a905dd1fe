#pragma once
// The program's sound: a FluidSynth General MIDI synthesizer and a clip
// mixer, each with its own schedule, rendered into output streams.
//
//   what plans   the caller: the test tick and the replay hand every sound
//                over ahead of its moment (playNoteAt, playClipAt)
//   what queues  SoundSchedule: one ordered lock-free queue per part, taken
//                by the render thread and started at each moment's frame
//   what renders two streams (AudioStream). The clicks, all known ahead,
//                play on a long stream that rides out scheduling hiccups;
//                the synthesizer (taps, echo, listening notes, replay) on a
//                short one, so that a tap's own note is heard at once. When
//                no second stream opens, the clips play on the short one.
//   what opens   a thread of its own opens and closes the streams: they
//                rest while nothing sounds, and a lost device is retried
//                with a back-off, never on the user-interface thread.
//
// Threads. The user-interface thread calls the Output functions; they only
// push events and never wait on a render thread. Only the short stream's
// render thread calls FluidSynth's note and voice functions. The one
// FluidSynth call of the user-interface thread, an instrument change (it
// reads the new instrument's samples from disk), runs under a gate that the
// render thread only ever tries: while the gate is taken, notes wait for
// the next buffer instead of the render thread waiting for the lock.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioStream.h"
#include "platform/audio/ClipMixer.h"
#include "platform/audio/SoundSchedule.h"
#include "platform/audio/StreamClock.h"

class QTimer;

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;

namespace audio {

struct EngineConfig {
    // The SoundFont to load; empty: the machine's General MIDI SoundFont.
    std::string soundFont;
    // Open no stream: the caller renders (the offline renderer of tests).
    bool offline = false;
    // Offline: frame 0 is heard at this moment and each frame a 44100th of
    // a second after the one before. Without it, the moments come from
    // the clock at each render() call, as on a stream.
    std::optional<std::int64_t> offlineOriginMicros;
    // Backends tried in order until one opens.
    std::vector<std::string> backends{"pulseaudio", "alsa", "sdl2"};
    // The synthesizer's stream: a tap is heard within about one period.
    int shortPeriod = 96;
    int shortPeriods = 2;
    // The clicks' stream, 40 ms queued: no gaps on this machine's null
    // sink even with every core busy.
    int longPeriod = 441;
    int longPeriods = 4;
    // PulseAudio: the streams take a frame to be heard this much earlier
    // than the server's latency report says. Calibrated against the
    // recording of the null sink's monitor (scripts/bench-timing.sh):
    // taking the report as it stands, the clicks are found 1.5 to 1.7 ms
    // before their ticks begin; with this, about 1 ms after, so that a
    // press with the click falls inside the click's own tick.
    std::int64_t pulseHeardEarlierMicros = 2600;
    // The streams close once nothing has sounded for this long (0: never).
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
    // The backend whose streams are open; empty while none is.
    std::string backend() const;
    // The streams are open now (they rest while nothing sounds).
    bool streaming() const { return open_.load(std::memory_order_acquire); }
    // The clicks play on a stream of their own.
    bool clicksApart() const { return clipsApart_.load(std::memory_order_acquire); }
    // No stream could be opened at the start: the engine stays silent.
    bool silent() const { return silent_; }
    // Scheduled sounds that started after their moment, since the start.
    long lateStarts() const { return notes_.late() + clips_.late(); }
    // Events dropped because a queue was full, and starts dropped because
    // their moment had long passed when a stream could take them.
    long droppedEvents() const { return notes_.dropped() + clips_.dropped() + refusedClips_; }
    long staleEvents() const { return notes_.stale() + clips_.stale(); }
    // Streams opened since the start (a rest and a lost device each add one).
    int opens() const { return opens_.load(std::memory_order_relaxed); }
    int instrument() const { return instrument_; }
    int sampleRate() const { return kEngineRate; }

    // Output. Called on the user-interface thread.
    void selectInstrument(int instrument) override;
    void playNote(int note, int velocity) override;
    void allNotesOff() override;
    void playClip(const std::shared_ptr<const Clip>& clip) override;
    void playNoteAt(int note, int velocity, std::int64_t dueMicros) override;
    void allNotesOffAt(std::int64_t dueMicros) override;
    void playClipAt(const std::shared_ptr<const Clip>& clip, std::int64_t dueMicros) override;
    void cancelScheduled() override;
    std::int64_t leadMicros() const override;
    void wake() override;
    // Lets the streams rest when nothing has sounded for idleMillis and
    // nothing sounds now (the engine's timer calls it every second while
    // they are open).
    void restIfIdle();

    // Offline: adds `frames` frames of synthesizer and clips into
    // left/right, as the streams' render threads would.
    void render(float* left, float* right, int frames) noexcept;

private:
    class NoteGate;
    class SynthPart;
    class StreamRenderer;
    void say(const std::string& line) const;
    void loadSoundFont();
    std::int64_t now() const;
    // Something will sound until `untilMicros`: the streams are wanted.
    void willSound(std::int64_t untilMicros);
    void pushNote(SoundEvent::Kind kind, int note, int velocity, std::int64_t due);
    void pushClip(const std::shared_ptr<const Clip>& clip, std::int64_t due);
    // The stream thread.
    bool openStreams();
    void closeStreams();
    void keepStreams();

    EngineConfig config_;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    int soundFontId_ = -1;
    std::string soundFontPath_;
    int instrument_ = 1;
    bool silent_ = false;
    std::int64_t lastDue_ = 0;  // user-interface thread
    long refusedClips_ = 0;     // user-interface thread
    bool wanted_ = false;       // user-interface thread: streamsWanted_ as last set

    std::unique_ptr<NoteGate> gate_;
    std::unique_ptr<SynthPart> synthPart_;
    SoundSchedule notes_;
    SoundSchedule clips_;
    ClipMixer mixer_;
    std::unique_ptr<StreamRenderer> shortRenderer_;  // notes, and the clips when they have no stream of their own
    std::unique_ptr<StreamRenderer> longRenderer_;   // the clips

    // Shared with the stream thread.
    std::mutex keeperMutex_;
    std::condition_variable keeperWake_;
    bool streamsWanted_ = false;
    bool quit_ = false;
    std::atomic<bool> open_{false};
    std::atomic<bool> clipsApart_{false};
    std::atomic<int> backendIndex_{-1};
    std::atomic<int> opens_{0};
    std::unique_ptr<AudioStream> shortStream_;  // the stream thread only
    std::unique_ptr<AudioStream> longStream_;   // the stream thread only
    std::thread keeper_;

    std::unique_ptr<QTimer> idleTimer_;
};

// Starts the program's sound: creates the engine with the default
// configuration and installs it as audio::output(). Never fails: without a
// device or SoundFont the engine stays (partly) silent and says so once on
// standard error. Keep the result alive for as long as sound is wanted;
// destroying it restores the silent output (as destroying any installed
// engine does).
std::unique_ptr<SynthEngine> startDefaultOutput();

}  // namespace audio
