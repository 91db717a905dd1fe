#pragma once
// The program-wide tables the main window fills when it opens, and the
// start-up scan for MIDI input.
#include <memory>

class PortMidiMBS;
class PortMidiStreamMBS;

namespace mainwindow {

// Module1.notes and Module1.notespace for rhythm groups 0..30, in index order.
void fillRhythmGroupTable();
// Module1.sounds: c, d, e, f, g, a, ch.
void fillNoteSounds();
// Module1.midinote: 60, 62, 64, 65, 67, 69, 72.
void fillPitchTable();

// Opens every input device in device order, each on a new stream object
// that replaces (and so closes) the one before; only the last input
// device's object remains in `stream`, open or not. Devices without
// information or without input are skipped. True when any open succeeded.
bool scanMidiInputs(PortMidiMBS& midi, std::unique_ptr<PortMidiStreamMBS>& stream);

}  // namespace mainwindow
