#pragma once
// The choice of each beat's rhythm group, apart from the window it serves.
#include <cstdint>
#include <optional>

#include "platform/Random.h"

namespace notation {

struct BeatChoice {
    std::optional<std::int64_t> repeated;  // the repeat list's number for this beat, when it has one
    bool fixedCrotchet = false;            // last generated beat of the test, or its very first beat
    std::int64_t beatStart = 0;            // ticks
    std::int64_t lastOnset = 0;            // onset of the last note written, ticks
    std::int64_t beatTicks = 0;            // ts(60)
    std::int64_t stlevel = 0, level = 2;
};

// The first rule that applies: a repeat's own number; a fixed crotchet (0);
// else a random number from stlevel..level, drawn again while it is 1 when
// more than a beat has passed since the last note began.
std::int64_t chooseGroup(const BeatChoice& c, platform::Random& random);

}  // namespace notation
