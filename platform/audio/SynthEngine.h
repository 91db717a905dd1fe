#pragma once
// The program's sound: a FluidSynth General MIDI synthesizer and a clip
// mixer rendered together into one low-latency output stream.
//
// Notes go to FluidSynth through its thread-safe calls and start on the next
// 64-frame block the audio thread renders; clips go through the clip
// mixer's lock-free ring and start with the next buffer. The audio thread
// itself never blocks, locks, allocates or logs.
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "platform/audio/AudioOutput.h"
#include "platform/audio/ClipMixer.h"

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
    int periodSize = 64;  // frames per period
    int periods = 2;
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
    bool streaming() const { return stream_ != nullptr; }
    bool silent() const { return !stream_ && !config_.offline; }
    int instrument() const { return instrument_; }
    int sampleRate() const { return kEngineRate; }

    // Output. Called on the user-interface thread.
    void selectInstrument(int instrument) override;
    void playNote(int note, int velocity) override;
    void playClip(const std::shared_ptr<const Clip>& clip) override;

    // Adds `frames` frames of synthesizer and clips into left/right. The
    // stream's audio thread calls it; offline, the caller does.
    void render(float* left, float* right, int frames) noexcept;

private:
    static void renderThunk(void* self, float* left, float* right, int frames) noexcept;
    void say(const std::string& line) const;
    void loadSoundFont();
    void openOutput();

    EngineConfig config_;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    int soundFontId_ = -1;
    std::string soundFontPath_;
    int instrument_ = 1;
    ClipMixer clips_;
    std::string backend_;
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
