#pragma once
// The MIDI note player of the main window: one instrument, notes by number.
#include <cstdint>

class NotePlayer {
public:
    // 1..128 for the General MIDI programs, 16385 for the drum kit.
    void setInstrument(int instrument);
    int Instrument() const { return instrument_; }
    // Velocity 0 ends the note.
    void PlayNote(int note, int velocity);
    // Velocity 0 to every note number 0..127 (one event for the output).
    void allNotesOff();
    // The same, heard at a moment of the monotonic clock (microseconds): for
    // the notes that sound at known ticks.
    void PlayNoteAt(int note, int velocity, std::int64_t dueMicros);
    void allNotesOffAt(std::int64_t dueMicros);
private:
    int instrument_ = 1;
};
