#include "engine/Window1.h"

// Placeholder until this part lands.
void Window1::Layout() { resize(960, 625); }
void Window1::CreateControls() {}
