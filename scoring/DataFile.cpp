#include "engine/Window1.h"

// Placeholder until this part lands.
void Window1::loaddata() {}
void Window1::savedata() {}
void Window1::showTotals() {}
