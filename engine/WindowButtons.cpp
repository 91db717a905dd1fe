/*
 * Opens, sizes or widens windows when buttons are clicked, and passes the slider's and list's
 * values on to the shared tempo and the note player.
 */
#include "app/Module1.h"
#include "engine/TempoAndInstrument.h"
#include "engine/WideView.h"
#include "engine/Window1.h"
#include "engine/WindowFrame.h"
#include "options/InfoWindows.h"
#include "options/OptionWindow.h"
#include "scoring/ResultsWindow.h"

void Window1::BevelButton2_Action() { optionwin::get()->ShowModal(); }

// The results window is sized for the test: 30 pixels a bar, 240 a beat.
void Window1::BevelButton3_Action() {
    resultswin::get()->setFixedHeight(static_cast<int>(bars * 30 + 100));
    resultswin::get()->setFixedWidth(static_cast<int>(beatsinbar * 240 + 50));
}

void Window1::BevelButton4_Action() {
    // The chord takes over the click, so help stays closed.
    if (mainwindow::wideViewChordHeld(mainwindow::keyHeldQuery())) {
        mainwindow::setViewWidth(*this, mainwindow::toggledWidth(width()));
        return;
    }
    helpwin::get()->Show();
}

// Qt clamps a tempo outside the slider's range, and any resulting change comes back through
// Slider1_ValueChanged into tickspeed.
void Window1::Slider1_Open() { Slider1->setValue(static_cast<int>(Module1::tickspeed)); }

void Window1::Slider1_ValueChanged() {
    Module1::tickspeed = Slider1->value();
    mainwindow::showTempo(*tempolabel, Module1::tickspeed);
}

void Window1::PopupMenu1_Open() {
    PopupMenu1->addItems(mainwindow::instrumentNames());
    PopupMenu1->setCurrentIndex(0);
}

void Window1::PopupMenu1_Change() {
    // A row that yields no instrument leaves the player's sound as it was.
    if (const auto instrument = mainwindow::instrumentForRow(PopupMenu1->currentIndex()))
        NotePlayer1.setInstrument(*instrument);
}
