#include <QCoreApplication>
#include <algorithm>

#include "app/Module1.h"
#include "engine/OpeningTables.h"
#include "engine/TempoAndInstrument.h"
#include "engine/Window1.h"
#include "options/InfoWindows.h"
#include "options/MenuBar.h"
#include "platform/Failure.h"
#include "platform/midi/PortMidiKit.h"
#include "resources/Resources.h"

void Window1::AddMenuHandlers() {
    MainMenuBar::get()->bindHandler(QStringLiteral("HelpMenu"), this, [this] { return _HelpMenu_Action(); });
}

// Puts the program into its idle state, fills the program-wide tables,
// finds MIDI input, reads the saved statistics and settings and shows them.
// Nothing here catches: a failure ends the opening at that step.
void Window1::Event_Open() {
    lisplaylabel->hide();
    BevelButton3->setEnabled(false);
    BevelButton3->setIcon(res::resultslight());
    place.fill(-1);
    Timer1.setEnabled(false);
    replaytimer.setEnabled(false);
    prestarttimer.setEnabled(false);
    // endtimer keeps running: 500 ms after the controls were made it
    // switches every note off once.

    mainwindow::fillRhythmGroupTable();
    mainwindow::fillNoteSounds();
    NotePlayer1.setInstrument(1);
    mainwindow::fillPitchTable();

    // The tempo in ticks per beat: 45 to 180 beats per minute.
    Slider1->setMaximum(80);
    Slider1->setMinimum(20);
    Slider1->setPageStep(1);

    Module1::pm = std::make_unique<PortMidiMBS>();
    if (mainwindow::scanMidiInputs(*Module1::pm, Module1::s)) Module1::midiinputpos = true;

    // Restoring MIDI input relies on midiinputpos being known by now.
    loaddata();
    showTotals();

    // A saved tempo outside the slider's range comes back clamped (the
    // slider reports the change, which sets the tempo it shows).
    Slider1->setValue(static_cast<int>(std::clamp<Integer>(Module1::tickspeed, Slider1->minimum(), Slider1->maximum())));
    mainwindow::showTempo(*tempolabel, Module1::tickspeed);
}

void Window1::Event_Close() {
    // The stream object exists whenever an input opened at start-up.
    if (Module1::midiinputpos) platform::deref(Module1::s.get(), "MIDI input stream").Close();
    QCoreApplication::exit(0);
}

bool Window1::_HelpMenu_Action() {
    about::get()->Show();
    return true;
}
