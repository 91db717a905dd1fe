#include "engine/Window1.h"

// Placeholder until this part lands.
void Window1::AddMenuHandlers() {}
void Window1::Event_Open() {}
void Window1::Event_Close() {}
bool Window1::_HelpMenu_Action() { return true; }
