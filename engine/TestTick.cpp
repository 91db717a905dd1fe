#include "engine/Window1.h"

// Placeholder until this part lands.
void Window1::Timer1_Action() {}
