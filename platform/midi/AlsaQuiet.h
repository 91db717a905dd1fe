#pragma once

namespace midi {

// ALSA writes its own complaints to stderr (for instance when the machine has
// no sequencer device). The program reports failures through its results, so
// these messages are switched off for the whole process. Safe to call often.
void silenceAlsaMessages();

} // namespace midi
