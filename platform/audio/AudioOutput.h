#pragma once
// The one place every note and click of the program goes through.
// The real program installs the FluidSynth-backed engine; tests install a
// recording fake. With nothing installed the output is silent.
#include <cstdint>
#include <memory>
#include <vector>

namespace audio {

// The rate of the one output stream; sounds are converted to it when loaded.
inline constexpr int kEngineRate = 44100;

// Sounds due at a known moment start this long after it, placed to the
// sample in the output stream: long enough to cover the test tick's period
// (a beat is seen up to 10 ms after its tick began) and its lateness, plus
// one buffer of the stream.
inline constexpr std::int64_t kScheduleDelayMicros = 15'000;

// A decoded sound, interleaved stereo float samples at the engine's rate.
struct Clip {
    std::vector<float> samples;  // interleaved L R
    int sampleRate = kEngineRate;
    std::size_t frames() const { return samples.size() / 2; }
};

class Output {
public:
    virtual ~Output() = default;
    // 1..128: General MIDI program on bank 0; 16385: the drum kit (bank 128).
    virtual void selectInstrument(int instrument) = 0;
    // Velocity 0 ends the note.
    virtual void playNote(int note, int velocity) = 0;
    // Starts one more copy of the clip; several may sound at once.
    virtual void playClip(const std::shared_ptr<const Clip>& clip) = 0;

    // The same, due at a moment of the monotonic clock (microseconds, as
    // platform::scheduler() counts them): the sound starts
    // kScheduleDelayMicros after it, or at once when that has passed.
    virtual void playNoteAt(int note, int velocity, std::int64_t dueMicros) = 0;
    virtual void playClipAt(const std::shared_ptr<const Clip>& clip, std::int64_t dueMicros) = 0;

    // Sound will be wanted shortly (a test is armed): an output that lets
    // its stream rest while nothing sounds gets it going now.
    virtual void wake() {}
};

// The current output (never null: a silent one when none was installed).
Output& output();
// Installs an output; nullptr restores the silent one. Not owned.
void setOutput(Output* out);

}  // namespace audio
