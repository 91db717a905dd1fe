#include "platform/audio/SynthEngine.h"

#include <fluidsynth.h>

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "platform/audio/ClipConvert.h"
#include "platform/audio/SoundFontChoice.h"

#ifdef BEATLARK_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace audio {
namespace {

constexpr int kChannel = 0;  // every note sounds here, melodic or drum kit
constexpr int kDrumKit = 16385;
constexpr int kDrumBank = 128;

void quietFluidLog(int, const char*, void*) {}

#ifdef BEATLARK_HAVE_ALSA
void quietAlsaLog(const char*, int, const char*, int, const char*, ...) {}
#endif

// FluidSynth and ALSA print to standard error when a device is missing or
// busy; the engine reports such a condition once, in its own words.
void silenceLibraryLogs() {
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid_set_log_function(level, quietFluidLog, nullptr);
#ifdef BEATLARK_HAVE_ALSA
    snd_lib_error_set_handler(quietAlsaLog);
#endif
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out.empty() ? "none" : out;
}

std::int64_t periodMicros(int frames) { return std::int64_t(frames) * 1'000'000 / kEngineRate; }

}  // namespace

// FluidSynth's note functions take its lock, which an instrument change on
// the user-interface thread holds while the samples load. The render thread
// only ever tries this gate: when the user-interface thread has it, the
// notes wait for the next buffer. The user-interface thread waits for the
// gate at most while the render thread starts a few notes.
class SynthEngine::NoteGate {
public:
    bool tryRender() noexcept {
        int free = kFree;
        return state_.compare_exchange_strong(free, kRender, std::memory_order_acquire);
    }
    void endRender() noexcept { state_.store(kFree, std::memory_order_release); }
    void enterUi() noexcept {
        for (int free = kFree; !state_.compare_exchange_weak(free, kUi, std::memory_order_acquire); free = kFree)
            std::this_thread::yield();
    }
    void leaveUi() noexcept { state_.store(kFree, std::memory_order_release); }

private:
    static constexpr int kFree = 0, kRender = 1, kUi = 2;
    std::atomic<int> state_{kFree};
};

// The synthesizer's part of the sound, for its SoundSchedule.
class SynthEngine::SynthPart {
public:
    SynthPart(fluid_synth_t* synth, bool hasFont, NoteGate& gate) : synth_(synth), hasFont_(hasFont), gate_(gate) {}
    bool apply(const SoundEvent& e) noexcept {
        if (!hasFont_) return true;
        if (!gate_.tryRender()) return false;
        switch (e.kind) {
        case SoundEvent::Kind::NoteOn:
            fluid_synth_noteon(synth_, kChannel, e.note, e.velocity);
            quiet_ = false;
            break;
        case SoundEvent::Kind::NoteOff: fluid_synth_noteoff(synth_, kChannel, e.note); break;
        case SoundEvent::Kind::AllNotesOff: fluid_synth_all_notes_off(synth_, kChannel); break;
        default: break;
        }
        gate_.endRender();
        return true;
    }
    void renderSpan(float* left, float* right, int frames) noexcept {
        // With no voice sounding the synthesizer would only render silence
        // into buffers that are silent already.
        if (!hasFont_ || frames <= 0 || quiet_) return;
        float* out[2] = {left, right};
        fluid_synth_process(synth_, frames, 0, nullptr, 2, out);
    }
    void cancel() noexcept {}
    void release(const SoundEvent&) noexcept {}
    // Render thread: how many voices sound, for the user-interface thread
    // to tell when the stream may rest.
    void publishVoices() noexcept {
        if (!hasFont_ || !gate_.tryRender()) return;
        const int voices = fluid_synth_get_active_voice_count(synth_);
        gate_.endRender();
        voices_.store(voices, std::memory_order_relaxed);
        quiet_ = voices == 0;
    }
    int voices() const noexcept { return voices_.load(std::memory_order_relaxed); }

private:
    fluid_synth_t* synth_;
    bool hasFont_;
    NoteGate& gate_;
    std::atomic<int> voices_{0};
    bool quiet_ = false;  // render thread: no voice sounded at the end of the last buffer and none started since
};

// Renders one stream: its frames, its clock, the parts that play on it
// (the synthesizer's notes, the clips, or both).
class SynthEngine::StreamRenderer final : public Renderer {
public:
    StreamRenderer(SynthEngine& e, bool notes) : e_(e), notes_(notes) {}
    // No render thread runs while these are called.
    void reset(bool clips) noexcept {
        frame_ = 0;
        clock_.restart();
        clips_ = clips;
    }
    StreamClock& clock() noexcept { return clock_; }
    void render(float* left, float* right, int frames, std::int64_t leadMicros) noexcept override {
        const std::int64_t now = e_.now();
        clock_.rendering(frame_, now, leadMicros);
        // The synthesizer first: it may write its buffers rather than add.
        if (notes_) e_.notes_.render(*e_.synthPart_, left, right, frames, frame_, clock_, now);
        if (clips_) e_.clips_.render(e_.mixer_, left, right, frames, frame_, clock_, now);
        if (notes_) e_.synthPart_->publishVoices();
        frame_ += frames;
        lead_.store(leadMicros + periodMicros(frames), std::memory_order_relaxed);
    }
    bool takeFlush() noexcept override {
        bool flush = notes_ && e_.notes_.takeFlush();
        if (clips_) flush = e_.clips_.takeFlush() || flush;
        if (flush) clock_.jumped();
        return flush;
    }
    // How long before its moment a sound has to be handed over, as the
    // stream said last (0 before its first buffer).
    std::int64_t lead() const noexcept { return lead_.load(std::memory_order_relaxed); }

private:
    SynthEngine& e_;
    const bool notes_;
    bool clips_ = true;
    std::int64_t frame_ = 0;
    StreamClock clock_;
    std::atomic<std::int64_t> lead_{0};
};

SynthEngine::SynthEngine(EngineConfig config) : config_(std::move(config)) {
    silenceLibraryLogs();
    settings_ = new_fluid_settings();
    fluid_settings_setnum(settings_, "synth.sample-rate", kEngineRate);
    fluid_settings_setnum(settings_, "synth.gain", config_.gain);
    fluid_settings_setint(settings_, "synth.reverb.active", 0);
    fluid_settings_setint(settings_, "synth.chorus.active", 0);
    fluid_settings_setint(settings_, "synth.dynamic-sample-loading", 1);
    fluid_settings_setint(settings_, "synth.threadsafe-api", 1);
    fluid_settings_setint(settings_, "synth.polyphony", 64);  // one melody at a time; each voice costs memory
    synth_ = new_fluid_synth(settings_);
    gate_ = std::make_unique<NoteGate>();
    loadSoundFont();
    synthPart_ = std::make_unique<SynthPart>(synth_, soundFontId_ >= 0, *gate_);
    shortRenderer_ = std::make_unique<StreamRenderer>(*this, true);
    longRenderer_ = std::make_unique<StreamRenderer>(*this, false);
    if (config_.offline) {
        if (config_.offlineOriginMicros) shortRenderer_->clock().setExact(*config_.offlineOriginMicros);
        return;
    }
    // The first opening happens here, so that the start says once whether
    // there is sound at all.
    if (!openStreams()) {
        silent_ = true;
        say("Beatlark: no audio output could be opened (tried " + joined(config_.backends) +
            "); running without sound.");
        return;
    }
    streamsWanted_ = wanted_ = true;
    lastDue_ = now();
    keeper_ = std::thread([this] { keepStreams(); });
    // The streams rest while nothing sounds; a timer on the event loop
    // looks once a second while they are wanted (none runs while they rest).
    if (config_.idleMillis > 0 && QCoreApplication::instance()) {
        idleTimer_ = std::make_unique<QTimer>();
        idleTimer_->setInterval(1000);
        QObject::connect(idleTimer_.get(), &QTimer::timeout, [this] { restIfIdle(); });
        idleTimer_->start();
    }
}

SynthEngine::~SynthEngine() {
    if (&output() == this) setOutput(nullptr);
    {
        std::lock_guard<std::mutex> lock(keeperMutex_);
        quit_ = true;
    }
    keeperWake_.notify_all();
    if (keeper_.joinable()) keeper_.join();  // it closes the streams: no render thread runs after this
    closeStreams();
    if (synth_) delete_fluid_synth(synth_);
    if (settings_) delete_fluid_settings(settings_);
}

void SynthEngine::say(const std::string& line) const {
    if (config_.notice) config_.notice(line);
    else std::fprintf(stderr, "%s\n", line.c_str());
}

void SynthEngine::loadSoundFont() {
    soundFontPath_ = config_.soundFont.empty() ? findSoundFont() : config_.soundFont;
    if (synth_ && !soundFontPath_.empty())
        soundFontId_ = fluid_synth_sfload(synth_, soundFontPath_.c_str(), 1);
    if (soundFontId_ < 0) {
        soundFontId_ = -1;
        say("Beatlark: no General MIDI SoundFont could be loaded (" +
            (soundFontPath_.empty() ? std::string("none found in /usr/share/sounds/sf2") : soundFontPath_) +
            "); notes will be silent.");
        return;
    }
    // Loading gave every channel a preset (a drum kit on the tenth), and
    // each preset's samples stay in memory while a channel holds it. Only
    // one channel sounds, so the others let theirs go.
    for (int chan = 0; chan < fluid_synth_count_midi_channels(synth_); ++chan)
        if (chan != kChannel) fluid_synth_unset_program(synth_, chan);
    selectInstrument(1);  // loads the first instrument's samples now, not at the first note
}

std::string SynthEngine::backend() const {
    const int i = backendIndex_.load(std::memory_order_acquire);
    return i >= 0 && i < int(config_.backends.size()) ? config_.backends[std::size_t(i)] : std::string();
}

std::int64_t SynthEngine::now() const {
    if (config_.clock) return config_.clock();
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// ---- the stream thread --------------------------------------------------------

bool SynthEngine::openStreams() {
    for (std::size_t i = 0; i < config_.backends.size(); ++i) {
        const std::int64_t earlier = config_.backends[i] == "pulseaudio" ? config_.pulseHeardEarlierMicros : 0;
        const StreamSettings longSettings{config_.backends[i], "Beatlark clicks", kEngineRate, config_.longPeriod,
                                  config_.longPeriods, earlier};
        const StreamSettings shortSettings{config_.backends[i], "Beatlark", kEngineRate, config_.shortPeriod,
                                   config_.shortPeriods, earlier};
        longRenderer_->reset(true);
        longStream_ = openStream(longSettings, *longRenderer_);
        // Without a stream of their own the clicks play on the short one.
        shortRenderer_->reset(!longStream_);
        shortStream_ = openStream(shortSettings, *shortRenderer_);
        if (!shortStream_ && longStream_) {
            // A device that takes one stream only (an ALSA card, SDL's
            // dummy driver): the short one carries the clicks too.
            longStream_.reset();
            shortRenderer_->reset(true);
            shortStream_ = openStream(shortSettings, *shortRenderer_);
        }
        if (!shortStream_) continue;
        clipsApart_.store(longStream_ != nullptr, std::memory_order_release);
        backendIndex_.store(int(i), std::memory_order_release);
        opens_.fetch_add(1, std::memory_order_relaxed);
        open_.store(true, std::memory_order_release);
        return true;
    }
    return false;
}

void SynthEngine::closeStreams() {
    open_.store(false, std::memory_order_release);
    shortStream_.reset();  // each render thread has ended once its stream is gone
    longStream_.reset();
    backendIndex_.store(-1, std::memory_order_release);
}

void SynthEngine::keepStreams() {
    using Clock = std::chrono::steady_clock;
    constexpr std::chrono::milliseconds kFirstBackOff{250};
    constexpr std::chrono::milliseconds kLongestBackOff{4000};
    constexpr auto kLostCheck = std::chrono::milliseconds(100);
    auto backOff = kFirstBackOff;
    Clock::time_point retryAt{};
    std::unique_lock<std::mutex> lock(keeperMutex_);
    while (!quit_) {
        const bool lost = (shortStream_ && shortStream_->lost()) || (longStream_ && longStream_->lost());
        const bool open = open_.load(std::memory_order_relaxed);
        if (lost || (open && !streamsWanted_)) {
            lock.unlock();
            closeStreams();
            lock.lock();
        } else if (!open && streamsWanted_) {
            if (Clock::now() < retryAt) {
                keeperWake_.wait_until(lock, retryAt);
                continue;
            }
            lock.unlock();
            const bool ok = openStreams();
            lock.lock();
            if (ok) {
                backOff = kFirstBackOff;
            } else {
                retryAt = Clock::now() + backOff;
                backOff = std::min(backOff * 2, kLongestBackOff);
            }
        } else if (open) {
            keeperWake_.wait_for(lock, kLostCheck);  // a server that went away is noticed here
        } else {
            keeperWake_.wait(lock);  // resting: nothing runs until a sound is wanted
        }
    }
    lock.unlock();
    closeStreams();
}

// ---- the user-interface thread ----------------------------------------------

void SynthEngine::willSound(std::int64_t untilMicros) {
    lastDue_ = std::max(lastDue_, untilMicros);
    if (config_.offline || silent_ || wanted_) return;
    {
        std::lock_guard<std::mutex> lock(keeperMutex_);
        streamsWanted_ = wanted_ = true;
    }
    keeperWake_.notify_all();
    if (idleTimer_) idleTimer_->start();
}

void SynthEngine::wake() { willSound(now()); }

void SynthEngine::restIfIdle() {
    if (!wanted_) return;
    mixer_.collect();
    const bool sounding = synthPart_->voices() > 0 || mixer_.held() > 0;
    if (sounding || now() - lastDue_ < std::int64_t(config_.idleMillis) * 1000) return;
    {
        std::lock_guard<std::mutex> lock(keeperMutex_);
        streamsWanted_ = wanted_ = false;
    }
    keeperWake_.notify_all();
    if (idleTimer_) idleTimer_->stop();
}

void SynthEngine::selectInstrument(int instrument) {
    if (instrument != kDrumKit && (instrument < 1 || instrument > 128)) return;
    instrument_ = instrument;
    if (soundFontId_ < 0 || silent_) return;
    const int bank = instrument == kDrumKit ? kDrumBank : 0;
    const int program = instrument == kDrumKit ? 0 : instrument - 1;
    // Reads the instrument's samples here, away from the render thread.
    gate_->enterUi();
    fluid_synth_program_select(synth_, kChannel, soundFontId_, bank, program);
    gate_->leaveUi();
}

void SynthEngine::pushNote(SoundEvent::Kind kind, int note, int velocity, std::int64_t due) {
    if (soundFontId_ < 0 || silent_) return;
    if (kind != SoundEvent::Kind::AllNotesOff && (note < 0 || note > 127)) return;
    const std::int64_t asked = now();
    willSound(due == kNow ? asked : due);
    notes_.push({kind, std::uint8_t(std::max(note, 0)), std::uint8_t(std::clamp(velocity, 0, 127)), nullptr, due, asked});
}

void SynthEngine::playNote(int note, int velocity) { playNoteAt(note, velocity, kNow); }

void SynthEngine::playNoteAt(int note, int velocity, std::int64_t dueMicros) {
    pushNote(velocity <= 0 ? SoundEvent::Kind::NoteOff : SoundEvent::Kind::NoteOn, note, velocity, dueMicros);
}

void SynthEngine::allNotesOff() { allNotesOffAt(kNow); }

void SynthEngine::allNotesOffAt(std::int64_t dueMicros) { pushNote(SoundEvent::Kind::AllNotesOff, 0, 0, dueMicros); }

void SynthEngine::playClip(const std::shared_ptr<const Clip>& clip) { playClipAt(clip, kNow); }

void SynthEngine::pushClip(const std::shared_ptr<const Clip>& clip, std::int64_t due) {
    if (silent_ || !clip) return;
    const Clip* held = mixer_.hold(clip->sampleRate != kEngineRate ? convertedClip(*clip, kEngineRate) : clip);
    if (!held) {
        ++refusedClips_;
        return;
    }
    const std::int64_t asked = now();
    willSound(due == kNow ? asked : due);
    if (!clips_.push({SoundEvent::Kind::Clip, 0, 0, held, due, asked})) mixer_.unhold(held);
}

void SynthEngine::playClipAt(const std::shared_ptr<const Clip>& clip, std::int64_t dueMicros) {
    pushClip(clip, dueMicros);
}

void SynthEngine::cancelScheduled() {
    if (silent_) return;
    SoundEvent cancel;
    cancel.kind = SoundEvent::Kind::Cancel;
    cancel.askedMicros = now();
    notes_.push(cancel);
    clips_.push(cancel);
}

std::int64_t SynthEngine::leadMicros() const {
    if (config_.offline) return 0;
    // Resting streams open first (a few tens of milliseconds) and their
    // clocks need a few buffers to find the line.
    constexpr std::int64_t kOpeningMicros = 250'000;
    if (!streaming()) return kOpeningMicros;
    // What the streams said last, else what they were asked for; a sound
    // handed over just after a buffer was rendered waits one more period.
    const std::int64_t shortLead = std::max(shortRenderer_->lead(), periodMicros(config_.shortPeriod * (config_.shortPeriods + 1)));
    const std::int64_t longLead = std::max(longRenderer_->lead(), periodMicros(config_.longPeriod * (config_.longPeriods + 1)));
    return std::max(shortLead, longLead);
}

void SynthEngine::render(float* left, float* right, int frames) noexcept {
    if (config_.offline) shortRenderer_->render(left, right, frames, 0);
}

std::unique_ptr<SynthEngine> startDefaultOutput() {
    auto engine = std::make_unique<SynthEngine>();
    setOutput(engine.get());
    return engine;
}

}  // namespace audio
