#pragma once
// The one place every note and click of the program goes through.
// The real program installs the FluidSynth-backed engine; tests install a
// recording fake. With nothing installed the output is silent.
#include <cstdint>
#include <memory>
#include <vector>

namespace audio {

// The rate of the output streams; sounds are converted to it when loaded.
inline constexpr int kEngineRate = 44100;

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
    // At once. Velocity 0 ends the note.
    virtual void playNote(int note, int velocity) = 0;
    // At once: every sounding note ends (velocity 0 to notes 0..127).
    virtual void allNotesOff() {
        for (int n = 0; n <= 127; ++n) playNote(n, 0);
    }
    // At once, one more copy of the clip; several may sound at once.
    virtual void playClip(const std::shared_ptr<const Clip>& clip) = 0;

    // The same, heard at a moment of the monotonic clock (microseconds, as
    // platform::scheduler() counts them). Handed over at least leadMicros()
    // before that moment, the sound is heard at it to the frame; handed
    // over later, it starts as soon as it can.
    virtual void playNoteAt(int note, int velocity, std::int64_t dueMicros) = 0;
    virtual void allNotesOffAt(std::int64_t dueMicros) {
        for (int n = 0; n <= 127; ++n) playNoteAt(n, 0, dueMicros);
    }
    virtual void playClipAt(const std::shared_ptr<const Clip>& clip, std::int64_t dueMicros) = 0;

    // Every scheduled sound that has not been heard yet is dropped, also
    // what the sound server already holds of it. Immediate sounds and the
    // notes that sound now are left alone.
    virtual void cancelScheduled() {}
    // How long before its moment a scheduled sound has to be handed over.
    virtual std::int64_t leadMicros() const { return 0; }

    // Sound will be wanted shortly (a test is armed): an output that lets
    // its streams rest while nothing sounds gets them going now.
    virtual void wake() {}
};

// The current output (never null: a silent one when none was installed).
Output& output();
// Installs an output; nullptr restores the silent one. Not owned.
void setOutput(Output* out);

}  // namespace audio
