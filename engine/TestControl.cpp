#include "engine/Window1.h"

// Placeholder until this part lands.
void Window1::prestarttimer_Action() {}
void Window1::BevelButton1_Action() {}
void Window1::endtimer_Action() {}
void Window1::starttest() {}
