/*
 * Pins down the neighbour table behind pitchWalkNext: many seeded draws must reach exactly the
 * listed successors of each index, and a scripted sequence shows how many draws one call uses up.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/PitchWalk.h"

using engine::pitchWalkNext;

TEST(PitchWalk, EveryIndexReachesExactlyItsNeighboursAndNeverItself) {
    const std::set<std::int64_t> reachable[7] = {{1, 2}, {0, 2}, {0, 1, 3, 4}, {2, 4}, {0, 1, 2, 3, 5}, {4, 6}, {4, 5}};
    platform::SystemRandom random(7);
    for (int prev = 0; prev <= 6; ++prev) {
        std::set<std::int64_t> seen;
        for (int i = 0; i < 400; ++i) seen.insert(pitchWalkNext(prev, random));
        EXPECT_EQ(seen, reachable[prev]) << "from " << prev;
    }
}

TEST(PitchWalk, RedrawsWhileEqualAndIndexesOutsideTheTableGiveZeroWithoutADraw) {
    // From index 2 both 2s are drawn and thrown away, then 3 is accepted: three draws.
    platform::FixedSequence seq({2, 2, 3});
    EXPECT_EQ(pitchWalkNext(2, seq), 3);
    EXPECT_EQ(seq.draws(), 3u);
    platform::FixedSequence none({1});
    EXPECT_EQ(pitchWalkNext(7, none), 0);
    EXPECT_EQ(pitchWalkNext(-1, none), 0);
    EXPECT_EQ(none.draws(), 0u);
}
