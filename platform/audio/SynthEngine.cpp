#include "platform/audio/SynthEngine.h"

#include <fluidsynth.h>

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "platform/audio/AudioStream.h"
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

}  // namespace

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
    fluid_settings_setint(settings_, "audio.period-size", config_.periodSize);
    fluid_settings_setint(settings_, "audio.periods", config_.periods);
    fluid_settings_setint(settings_, "audio.pulseaudio.adjust-latency", 1);
    fluid_settings_setstr(settings_, "audio.pulseaudio.media-role", "game");
    synth_ = new_fluid_synth(settings_);
    loadSoundFont();
    if (config_.offline) return;
    if (!openOutput()) {
        say("Beatlark: no audio output could be opened (tried " + joined(config_.backends) +
            "); running without sound.");
        return;
    }
    // The stream rests while nothing sounds; a timer on the event loop
    // looks once a second while it runs (no loop: it never rests).
    if (config_.idleMillis > 0 && QCoreApplication::instance()) {
        idleTimer_ = std::make_unique<QTimer>();
        idleTimer_->setInterval(1000);
        QObject::connect(idleTimer_.get(), &QTimer::timeout, [this] { restIfIdle(); });
        idleTimer_->start();
    }
    lastDue_ = now();
}

SynthEngine::~SynthEngine() {
    if (&output() == this) setOutput(nullptr);
    stream_.reset();  // the audio thread has ended once this returns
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

bool SynthEngine::openOutput() {
    resetStreamState();
    for (const std::string& name : config_.backends) {
        stream_ = openStream(settings_, name, &SynthEngine::renderThunk, this);
        if (stream_) {
            backend_ = name;
            return true;
        }
    }
    return false;
}

void SynthEngine::resetStreamState() {
    // No audio thread runs now: the stream's frames count from 0 again.
    streamFrame_ = 0;
    streamClock_.restart();
    TimedNote e;
    while (timedNotes_.pop(e)) applyNote(e);
    for (int i = 0; i < pendingCount_; ++i) applyNote(pending_[std::size_t(i)].event);
    pendingCount_ = 0;
}

std::int64_t SynthEngine::now() const {
    if (config_.clock) return config_.clock();
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void SynthEngine::willSound(std::int64_t untilMicros) {
    lastDue_ = std::max(lastDue_, untilMicros);
    if (stream_ || silent() || config_.offline) return;
    if (!openOutput()) return;  // the device went away: silent until it is back
    if (idleTimer_) idleTimer_->start();
}

void SynthEngine::wake() { willSound(now()); }

void SynthEngine::restIfIdle() {
    if (!stream_) return;
    clips_.collect();
    const bool sounding = (synth_ && fluid_synth_get_active_voice_count(synth_) > 0) || clips_.held() > 0;
    if (sounding || now() - lastDue_ < std::int64_t(config_.idleMillis) * 1000) return;
    stream_.reset();
    if (idleTimer_) idleTimer_->stop();
}

void SynthEngine::selectInstrument(int instrument) {
    if (instrument != kDrumKit && (instrument < 1 || instrument > 128)) return;
    instrument_ = instrument;
    if (soundFontId_ < 0 || silent()) return;
    const int bank = instrument == kDrumKit ? kDrumBank : 0;
    const int program = instrument == kDrumKit ? 0 : instrument - 1;
    fluid_synth_program_select(synth_, kChannel, soundFontId_, bank, program);
}

void SynthEngine::playNote(int note, int velocity) {
    if (soundFontId_ < 0 || silent() || note < 0 || note > 127) return;
    willSound(now());
    if (velocity <= 0) {
        // A note ended now also ends its scheduled starts not yet sounded.
        cancelled_[std::size_t(note)].store(seq_, std::memory_order_relaxed);
        fluid_synth_noteoff(synth_, kChannel, note);
    } else {
        fluid_synth_noteon(synth_, kChannel, note, std::min(velocity, 127));
    }
}

void SynthEngine::playNoteAt(int note, int velocity, std::int64_t dueMicros) {
    if (soundFontId_ < 0 || silent() || note < 0 || note > 127) return;
    const TimedNote e{note, velocity, dueMicros + kScheduleDelayMicros, ++seq_};
    willSound(e.dueMicros);
    if (!timedNotes_.push(e)) playNote(note, velocity);  // no room: at once
}

void SynthEngine::playClip(const std::shared_ptr<const Clip>& clip) { playClipAt(clip, ClipMixer::kNow); }

void SynthEngine::playClipAt(const std::shared_ptr<const Clip>& clip, std::int64_t dueMicros) {
    if (silent() || !clip) return;
    if (dueMicros != ClipMixer::kNow) dueMicros += kScheduleDelayMicros;
    willSound(dueMicros == ClipMixer::kNow ? now() : dueMicros);
    if (clip->sampleRate != kEngineRate) clips_.play(convertedClip(*clip, kEngineRate), dueMicros);
    else clips_.play(clip, dueMicros);
}

void SynthEngine::renderThunk(void* self, float* left, float* right, int frames) noexcept {
    static_cast<SynthEngine*>(self)->render(left, right, frames);
}

void SynthEngine::renderSynth(float* left, float* right, int frames) noexcept {
    if (soundFontId_ < 0 || frames <= 0) return;
    float* out[2] = {left, right};
    fluid_synth_process(synth_, frames, 0, nullptr, 2, out);
}

void SynthEngine::applyNote(const TimedNote& e) noexcept {
    if (cancelled_[std::size_t(e.note)].load(std::memory_order_relaxed) >= e.seq) return;
    if (e.velocity <= 0) fluid_synth_noteoff(synth_, kChannel, e.note);
    else fluid_synth_noteon(synth_, kChannel, e.note, std::min(e.velocity, 127));
}

void SynthEngine::takeTimedNotes() noexcept {
    TimedNote e;
    while (timedNotes_.pop(e)) {
        if (pendingCount_ == int(pending_.size())) {
            applyNote(e);  // cannot happen: the ring is smaller than the list
            continue;
        }
        pending_[std::size_t(pendingCount_++)] = {e, streamClock_.frameAt(e.dueMicros)};
    }
}

void SynthEngine::render(float* left, float* right, int frames) noexcept {
    streamClock_.rendering(streamFrame_, now());
    takeTimedNotes();
    // The synthesizer renders up to each due note, which then starts.
    const std::int64_t end = streamFrame_ + frames;
    int done = 0;
    while (pendingCount_ > 0) {
        std::int64_t next = end;
        for (int i = 0; i < pendingCount_; ++i) next = std::min(next, pending_[std::size_t(i)].frame);
        if (next >= end) break;
        const int at = int(std::max<std::int64_t>(next - streamFrame_, done));
        if (next < streamFrame_) lateNotes_.fetch_add(1, std::memory_order_relaxed);
        renderSynth(left + done, right + done, at - done);
        done = at;
        // Due notes start in the order they were asked for.
        int kept = 0;
        for (int i = 0; i < pendingCount_; ++i) {
            const PendingNote& p = pending_[std::size_t(i)];
            if (p.frame <= next) applyNote(p.event);
            else pending_[std::size_t(kept++)] = p;
        }
        pendingCount_ = kept;
    }
    renderSynth(left + done, right + done, frames - done);
    clips_.mix(left, right, frames, streamFrame_, streamClock_);
    streamFrame_ = end;
}

std::unique_ptr<SynthEngine> startDefaultOutput() {
    auto engine = std::make_unique<SynthEngine>();
    setOutput(engine.get());
    return engine;
}

}  // namespace audio
