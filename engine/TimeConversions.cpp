#include "engine/Window1.h"

// Placeholder until this part lands.
Window1::Integer Window1::ts(Integer) { return 0; }
Window1::Integer Window1::tempoplace(Integer) { return 0; }
Window1::Integer Window1::replayts(Integer) { return 0; }
Window1::Integer Window1::replaymetts(Integer) { return 0; }
