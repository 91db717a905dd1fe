/*
 * Converts times between ticks and beat units. The Window1 methods choose the tempo: ts and
 * tempoplace use the one stored for the last test, replaymetts the current one, and replayts goes
 * from the first to the second.
 */
#include "engine/TimeConversions.h"

#include "app/Module1.h"
#include "engine/Window1.h"
#include "platform/TextNumbers.h"

namespace engine {

std::int64_t beatUnitsToTicks(std::int64_t units, std::int64_t tempo) {
    const double beats = double(units) / 60.0;
    return platform::truncToInt(beats * double(tempo));
}

std::int64_t ticksToBeatUnits(std::int64_t ticks, std::int64_t tempo) {
    // Dividing by a zero tempo would give infinity or NaN, which has no whole-number value.
    if (tempo == 0) return 0;
    const double beats = double(ticks) / double(tempo);
    return platform::truncToInt(beats * 60.0);
}

std::int64_t retimeTicks(std::int64_t ticks, std::int64_t testTempo, std::int64_t currentTempo) {
    if (testTempo == 0) return 0;
    // For example, 45 ticks at 36 per beat are 75 units; at 30 per beat these give 37.5, cut to
    // 37.
    return beatUnitsToTicks(ticksToBeatUnits(ticks, testTempo), currentTempo);
}

}  // namespace engine

Window1::Integer Window1::ts(Integer units) {
    return engine::beatUnitsToTicks(units, Module1::lasttesttickspeed);
}
Window1::Integer Window1::tempoplace(Integer ticks) {
    return engine::ticksToBeatUnits(ticks, Module1::lasttesttickspeed);
}
Window1::Integer Window1::replayts(Integer ticks) {
    return engine::retimeTicks(ticks, Module1::lasttesttickspeed, Module1::tickspeed);
}
Window1::Integer Window1::replaymetts(Integer units) {
    return engine::beatUnitsToTicks(units, Module1::tickspeed);
}
