#pragma once
// The end-of-test tolerance passes over the answer key, and the display
// column of tap times that the timing graph draws.
#include <cstdint>

namespace platform { class TextTable; }

namespace scoring {

// Column 0 holds the expected onset, column 1 the tap time (empty: no tap),
// column 2 receives the display tap time.
//
// Each of `passes` passes moves every tap one tick toward its onset, never
// past it. Then column 2 is written: row 0 copies column 1; a later early tap
// (or no tap) for a note on a two-bar boundary is written `twoBars` earlier,
// every other tap as its whole number of ticks. With `twoBars` 0 or less
// every row counts as on a boundary. An empty answer key is left alone.
void correctTaps(platform::TextTable& key, std::int64_t passes, std::int64_t twoBars);

}  // namespace scoring
