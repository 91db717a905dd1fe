#include "engine/Window1.h"

// Placeholder until this part lands.
void Window1::BevelButton5_Action() {}
void Window1::setrepeat() {}
