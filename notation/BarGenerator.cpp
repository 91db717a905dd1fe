#include "engine/Window1.h"

// Placeholder until this part lands.
void Window1::Canvas1_Paint(ui::Graphics&) {}
