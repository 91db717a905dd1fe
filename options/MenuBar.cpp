#include "options/MenuBar.h"

// Placeholder until the menu bar lands.
MainMenuBar* MainMenuBar::get() {
    static MainMenuBar* bar = new MainMenuBar;
    return bar;
}
MainMenuBar::MainMenuBar() : QMenuBar(nullptr) {}
