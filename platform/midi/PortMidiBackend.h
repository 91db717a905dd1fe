#pragma once

#include "platform/midi/MidiBackend.h"

namespace midi {

// The process's one real backend, over PortMidi (and PortTime, for the
// stream's clock). Its first use silences ALSA and initialises PortMidi.
Backend& portMidiBackend();

} // namespace midi
