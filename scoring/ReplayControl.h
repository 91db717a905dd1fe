#pragma once
// Starting and stopping a replay of the last test's taps, as the results
// window's button does, and the small reads both the button and the main
// window's replay tick make of the answer key.
#include <optional>

#include "platform/TextTable.h"

class Window1;

namespace scoring {

// Resets the replay state (the main window's counters and time origin, the
// count-in flag, the metronome's beat count, the tap row and the bar start),
// disables the tempo slider, switches the replay tick on and plays the
// first downbeat.
void startReplay(Window1& main);
// Switches the replay tick off, enables the tempo slider and ends the note
// the replay sounded last. Before any row has sounded nothing is silenced.
void stopReplay(Window1& main);

// The MIDI note of an answer-key row's pitch (column 3, read leniently);
// nullopt when the row does not exist or its pitch index is outside the
// pitch table.
std::optional<int> rowNote(const platform::TextTable& key, int row);

}  // namespace scoring
