#pragma once
// The MIDI note player of the main window: one instrument, notes by number.

class NotePlayer {
public:
    // 1..128 for the General MIDI programs, 16385 for the drum kit.
    void setInstrument(int instrument);
    int Instrument() const { return instrument_; }
    // Velocity 0 ends the note.
    void PlayNote(int note, int velocity);
    // Velocity 0 to every note number 0..127, in ascending order.
    void allNotesOff();
private:
    int instrument_ = 1;
};
