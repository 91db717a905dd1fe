#pragma once
// The program-wide state: settings, test state, running statistics, tables
// and the MIDI objects, shared by every part of the program. Everything here
// lives on the user-interface thread.
#include <array>
#include <cstdint>
#include <memory>

#include "platform/ui/Graphics.h"

class Sound;
class PortMidiMBS;
class PortMidiStreamMBS;

namespace Module1 {

using Integer = std::int64_t;

// Tables, filled when the main window opens.
inline std::array<Picture*, 31> notes{};     // rhythm-group pictures by group number
inline std::array<Integer, 31> notespace{};  // their horizontal space at full size, pixels
inline std::array<Integer, 7> midinote{};    // MIDI note of each pitch index
inline std::array<Sound*, 7> sounds{};       // note sounds c d e f g a ch

// Test state.
inline Integer allnotes = 0;       // answer-key row the next tap fills
inline bool countin = true;        // a count-in bar is running
inline Integer lastnoteplayed = 0; // pitch index of the last keyboard-tap sound
inline Integer lasttesttickspeed = 0;  // tempo fixed at the start of the last test
inline Integer metcount = 0;       // metronome beats in the current bar
inline bool retest = false;        // the next test repeats the repeat list
inline Integer startruntime = 0;   // tick count at the start of the current bar

// Settings.
inline Integer earlychange = 80;   // beat units before a bar's end that the next bar shows (play-through)
inline Integer level = 2;          // highest rhythm-group number drawn
inline bool midiinput = false;     // taps come from MIDI
inline bool playmidinotes = false; // MIDI taps are echoed
inline bool reptest = false;       // repeat each test until happy
inline Integer skillcorrect = 0;   // correction passes: 0 most accurate, 1 medium, 2 relaxed
inline Integer stlevel = 0;        // lowest rhythm-group number drawn
inline Integer tickspeed = 60;     // tempo in ticks per beat

// Running statistics.
inline Integer totaltests = 0;
inline Integer totalnotes = 0;
inline double totalaccuracy = 0;
inline double correct = 0;
inline double almost = 0;
inline double miss = 0;

// MIDI.
inline bool midiinputpos = false;  // a MIDI input opened at start-up
extern std::unique_ptr<PortMidiMBS> pm;        // the MIDI system, made before the device scan
extern std::unique_ptr<PortMidiStreamMBS> s;   // the one MIDI input stream object

// Puts every global back to its initial value (a fresh run; used by tests).
void resetToInitialValues();

}  // namespace Module1
