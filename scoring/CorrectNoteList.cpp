#include "engine/Window1.h"

// Placeholder until this part lands.
bool Window1::notelist_CellClick(int, int, int, int) { return false; }
void Window1::correctnotelist() {}
