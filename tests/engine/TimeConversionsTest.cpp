/*
 * Pins down how conversions between ticks and beat units round, where 60 units span as many ticks
 * as the tempo. Each direction is tried alone, then both chained; a zero tempo gives 0.
 */
#include <gtest/gtest.h>

#include "engine/TimeConversions.h"

using namespace engine;

TEST(TimeConversions, BeatUnitsToTicksTruncateTowardZero) {
    // 22 units at 45 are 990 / 60 = 16.5, cut to 16; -30 units are -22.5, cut to -22.
    struct Case { std::int64_t units, tempo, ticks; } cases[] = {
        {60, 45, 45}, {20, 45, 15}, {22, 45, 16}, {37, 80, 49}, {-30, 45, -22},
        {60, 80, 80}, {7, 20, 2}, {22, 20, 7}, {60, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(beatUnitsToTicks(c.units, c.tempo), c.ticks) << c.units << " units at " << c.tempo;
}

TEST(TimeConversions, TicksToBeatUnitsDivideBeforeTheyMultiply) {
    struct Case { std::int64_t ticks, tempo, units; } cases[] = {
        {41, 20, 122},  // 41 / 20 * 60 falls just below 123
        {100, 45, 133}, {-1, 60, -1}, {240, 60, 240},
        {50, 0, 0},     // no test tempo yet
    };
    for (const auto& c : cases)
        EXPECT_EQ(ticksToBeatUnits(c.ticks, c.tempo), c.units) << c.ticks << " ticks at " << c.tempo;
}

TEST(TimeConversions, RetimingGoesThroughWholeBeatUnits) {
    // 41 ticks at 20 become 122 units, then 122 * 40 / 60 = 81, not 82; even an unchanged tempo
    // turns 41 into 40.
    struct Case { std::int64_t ticks, testTempo, currentTempo, result; } cases[] = {
        {41, 20, 40, 81}, {-7, 60, 45, -5}, {41, 20, 20, 40}, {41, 0, 60, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(retimeTicks(c.ticks, c.testTempo, c.currentTempo), c.result)
            << c.ticks << " ticks from " << c.testTempo << " to " << c.currentTempo;
}
