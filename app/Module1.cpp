/*
 * Defines the two MIDI globals and the reset that restores the program-wide state.
 */
#include "app/Module1.h"

#include "platform/midi/PortMidiKit.h"

namespace Module1 {

std::unique_ptr<PortMidiMBS> pm;
std::unique_ptr<PortMidiStreamMBS> s;

void resetToInitialValues() {
    // Only the pointers are cleared; the pictures and sounds they pointed to are not deleted here.
    notes.fill(nullptr);
    notespace.fill(0);
    midinote.fill(0);
    sounds.fill(nullptr);
    allnotes = 0;
    countin = true;
    lastnoteplayed = 0;
    lasttesttickspeed = 0;
    metcount = 0;
    retest = false;
    startruntime = 0;
    earlychange = 80;
    level = 2;
    midiinput = false;
    playmidinotes = false;
    reptest = false;
    skillcorrect = 0;
    stlevel = 0;
    tickspeed = 60;
    totaltests = 0;
    totalnotes = 0;
    totalaccuracy = 0;
    correct = 0;
    almost = 0;
    miss = 0;
    midiinputpos = false;
    // The stream goes before the MIDI system, the reverse of the order they are made in.
    s.reset();
    pm.reset();
}

}  // namespace Module1
