#pragma once
// Conversions between ticks (1/60 s) and beat units (1/60 of a beat) at a
// tempo given in ticks per beat. Computed in Double one operation at a time
// and truncated toward zero, so exact products that Double puts just below a
// whole number come out one lower, as the stored answer keys expect.
#include <cstdint>

namespace engine {

// units / 60 * tempo, truncated.
std::int64_t beatUnitsToTicks(std::int64_t units, std::int64_t tempo);
// ticks / tempo * 60, truncated; 0 while the tempo is 0 (no test has fixed
// one yet).
std::int64_t ticksToBeatUnits(std::int64_t ticks, std::int64_t tempo);
// A time recorded at `testTempo`, re-timed to `currentTempo` through whole
// beat units.
std::int64_t retimeTicks(std::int64_t ticks, std::int64_t testTempo, std::int64_t currentTempo);

}  // namespace engine
