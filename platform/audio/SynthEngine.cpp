#include "platform/audio/SynthEngine.h"

#include <fluidsynth.h>

#include <algorithm>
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
    openOutput();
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

void SynthEngine::openOutput() {
    if (config_.offline) return;
    for (const std::string& name : config_.backends) {
        stream_ = openStream(settings_, name, &SynthEngine::renderThunk, this);
        if (stream_) {
            backend_ = name;
            return;
        }
    }
    say("Beatlark: no audio output could be opened (tried " + joined(config_.backends) +
        "); running without sound.");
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
    if (velocity <= 0) fluid_synth_noteoff(synth_, kChannel, note);
    else fluid_synth_noteon(synth_, kChannel, note, std::min(velocity, 127));
}

void SynthEngine::playClip(const std::shared_ptr<const Clip>& clip) {
    if (silent() || !clip) return;
    if (clip->sampleRate != kEngineRate) clips_.play(convertedClip(*clip, kEngineRate));
    else clips_.play(clip);
}

void SynthEngine::renderThunk(void* self, float* left, float* right, int frames) noexcept {
    static_cast<SynthEngine*>(self)->render(left, right, frames);
}

void SynthEngine::render(float* left, float* right, int frames) noexcept {
    if (soundFontId_ >= 0) {
        float* out[2] = {left, right};
        fluid_synth_process(synth_, frames, 0, nullptr, 2, out);
    }
    clips_.mix(left, right, frames);
}

std::unique_ptr<SynthEngine> startDefaultOutput() {
    auto engine = std::make_unique<SynthEngine>();
    setOutput(engine.get());
    return engine;
}

}  // namespace audio
