#pragma once
// Moves the running statistics and the saved settings between the program's
// globals and the plain structures that scoring and the data file work on.
#include "scoring/DataFileFormat.h"
#include "scoring/Totals.h"

namespace scoring {

Totals globalTotals();
void setGlobalTotals(const Totals& t);

// The main window's listen-and-play mode is passed in and out separately:
// it is a property of the window, not a global.
SavedState globalSavedState(bool listenplay);
void setGlobalSavedState(const SavedState& s);

}  // namespace scoring
