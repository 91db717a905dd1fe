/*
 * Keeps a pointer to the current output, which starts as a silent one so callers need no null
 * check.
 */
#include "platform/audio/AudioOutput.h"

namespace audio {
namespace {
class SilentOutput final : public Output {
public:
    void selectInstrument(int) override {}
    void playNote(int, int) override {}
    void allNotesOff() override {}
    void playClip(const std::shared_ptr<const Clip>&) override {}
    void playNoteAt(int, int, std::int64_t) override {}
    void allNotesOffAt(std::int64_t) override {}
    void playClipAt(const std::shared_ptr<const Clip>&, std::int64_t) override {}
};
SilentOutput silent;
Output* current = &silent;
}  // namespace

Output& output() { return *current; }
// An installed output must be replaced before it is destroyed.
void setOutput(Output* out) { current = out ? out : &silent; }

}  // namespace audio
