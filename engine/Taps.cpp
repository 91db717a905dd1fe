#include "engine/Window1.h"

// Placeholder until this part lands.
bool Window1::TextField1_KeyDown(const QString&) { return false; }
void Window1::Canvas2_Paint(ui::Graphics&) {}
