#include "engine/Window1.h"

// Placeholder until this part lands.
void Window1::BevelButton2_Action() {}
void Window1::BevelButton3_Action() {}
void Window1::BevelButton4_Action() {}
void Window1::Slider1_Open() {}
void Window1::Slider1_ValueChanged() {}
void Window1::PopupMenu1_Open() {}
void Window1::PopupMenu1_Change() {}
