/*
 * Passes each call on to whatever audio::output() returns at that moment; the instrument number is
 * the only state kept here, so Instrument() can answer without asking the output.
 */
#include "platform/audio/NotePlayer.h"
#include "platform/audio/AudioOutput.h"

void NotePlayer::setInstrument(int instrument) {
    instrument_ = instrument;
    audio::output().selectInstrument(instrument);
}

void NotePlayer::PlayNote(int note, int velocity) { audio::output().playNote(note, velocity); }

void NotePlayer::allNotesOff() { audio::output().allNotesOff(); }

void NotePlayer::PlayNoteAt(int note, int velocity, std::int64_t dueMicros) {
    audio::output().playNoteAt(note, velocity, dueMicros);
}

void NotePlayer::allNotesOffAt(std::int64_t dueMicros) { audio::output().allNotesOffAt(dueMicros); }
