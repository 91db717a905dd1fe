#pragma once

#include "platform/midi/MidiBackend.h"

#include <cstdint>

namespace midi {

// The process's one real backend, over PortMidi. Its first use silences
// ALSA and initialises PortMidi.
Backend& portMidiBackend();

// The clock the backend's streams stamp arriving messages with: the
// scheduler's real clock (the system's monotonic clock) in the form the
// window system stamps key events with (platform/EventTime.h), so that one
// rule turns a key's time and a message's time into a tick.
std::uint32_t streamClockMs();

} // namespace midi
