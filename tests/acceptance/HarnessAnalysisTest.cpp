// The benchmark arithmetic on made-up data: the harness's clock agrees with
// the program's tick counter, onsets are found where a sound starts, and the
// summary figures are right.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "Analysis.h"
#include "MonoClock.h"
#include "platform/Scheduler.h"

using namespace acceptance;

TEST(HarnessClock, TellsTheSameTickAsTheProgram) {
    for (std::int64_t us : {0LL, 16'666LL, 16'667LL, 1'000'000LL, 123'456'789LL, -1LL, -16'667LL})
        EXPECT_EQ(tickOf(us), platform::ticksFromMicros(us)) << us;
    // The harness's clock is the program's steady clock: a reading of it
    // falls between two readings of the other.
    const auto steadyMicros = [] {
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    const auto before = steadyMicros();
    const auto mono = monoMicros();
    const auto after = steadyMicros();
    EXPECT_LE(before, mono);
    EXPECT_LE(mono, after);
}

TEST(HarnessClock, TickStartIsTheFirstMicrosecondOfTheTick) {
    for (std::int64_t tick : {0LL, 1LL, 2LL, 3LL, 59LL, 60LL, 1'000'003LL, -1LL, -7LL}) {
        const auto start = tickStartMicros(tick);
        EXPECT_EQ(tickOf(start), tick) << tick;
        EXPECT_EQ(tickOf(start - 1), tick - 1) << tick;
    }
}

TEST(OnsetDetection, FindsTheFirstClearRiseAboveTheNoise) {
    std::vector<float> s(2000, 0.0f);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = (i % 2 ? 0.002f : -0.002f);  // hiss
    for (std::size_t i = 1200; i < 1300; ++i) s[i] = 0.5f * std::sin(0.3f * float(i - 1200) + 0.5f);
    const auto hit = firstRise(s, 1000, 2000, 200, 4.0f, 0.01f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(*hit, 1200u);
    // Nothing but hiss in the window: nothing found.
    EXPECT_FALSE(firstRise(s, 300, 1100, 200, 4.0f, 0.01f).has_value());
    // A loud tail in the noise window raises the bar above a soft start.
    std::vector<float> tail(2000, 0.0f);
    for (std::size_t i = 800; i < 1000; ++i) tail[i] = 0.2f;
    tail[1100] = 0.1f;
    tail[1150] = 0.9f;
    EXPECT_EQ(firstRise(tail, 1000, 2000, 200, 4.0f, 0.01f).value_or(0), 1150u);
}

TEST(Summary, GivesSpreadExtremesMedianAndDrift) {
    const Summary flat = summarize({2, 4, 4, 4, 5, 5, 7, 9});
    EXPECT_DOUBLE_EQ(flat.mean, 5);
    EXPECT_DOUBLE_EQ(flat.stddev, 2);
    EXPECT_DOUBLE_EQ(flat.min, 2);
    EXPECT_DOUBLE_EQ(flat.max, 9);
    EXPECT_DOUBLE_EQ(flat.median, 4.5);
    const Summary drifting = summarize({1, 1.5, 2, 2.5, 3});
    EXPECT_NEAR(drifting.slopePerItem, 0.5, 1e-12);
    EXPECT_EQ(summarize({}).count, 0u);
}

TEST(TapAgreement, CountsExactTapsAndTheLargestDifference) {
    const TapAgreement a = compareTaps({10, 20, 31, 40, 48}, {10, 20, 30, 40, 50});
    EXPECT_EQ(a.taps, 5u);
    EXPECT_EQ(a.exact, 3u);
    EXPECT_EQ(a.largestDifference, 2);
    EXPECT_DOUBLE_EQ(a.exactShare(), 0.6);
    EXPECT_DOUBLE_EQ(compareTaps({}, {}).exactShare(), 0.0);
}

TEST(FrameClockFit, FollowsTheEarliestArrivalsAtTheSinksTrueRate) {
    // A sink that runs 0.2% fast against the clock, delivering 64-frame
    // fragments late by 0 to 9 ms (a few arrive without delay).
    const double trueMicrosPerFrame = 1e6 / 44'189.0, origin = 5e9;
    std::vector<std::pair<double, double>> points;
    for (int i = 1; i <= 20'000; ++i) {
        const double frames = 64.0 * i;
        const double lag = (i % 37 == 0) ? 0.0 : 1000.0 + (i * 7919 % 8000);
        points.emplace_back(frames, origin + trueMicrosPerFrame * frames + lag);
    }
    const FrameClock clock = fitFrameClock(points, 29, 44'100);
    EXPECT_NEAR(clock.microsPerFrame, trueMicrosPerFrame, 1e-5);
    EXPECT_NEAR(clock.at(640'000), origin + trueMicrosPerFrame * 640'000, 50);
    EXPECT_NEAR(clock.frameAt(clock.at(12'345)), 12'345, 1e-6);
    // No arrivals: the nominal rate.
    EXPECT_DOUBLE_EQ(fitFrameClock({}, 10, 44'100).microsPerFrame, 1e6 / 44'100);
}

TEST(Dropouts, AreRunsOfSilenceInsideASound) {
    std::vector<float> s(3000, 0.0f);
    for (std::size_t i = 500; i < 2500; ++i) s[i] = (i % 2 ? 0.3f : -0.3f);
    for (std::size_t i = 1000; i < 1030; ++i) s[i] = 0.0f;  // a gap of 30 inside the sound
    for (std::size_t i = 1500; i < 1504; ++i) s[i] = 0.0f;  // too short to count
    EXPECT_EQ(dropouts(s, 10, 0.02f, 200), (std::vector<std::size_t>{1000}));
    // The silence before and after the sound is not a dropout.
    EXPECT_TRUE(dropouts(std::vector<float>(3000, 0.0f), 10, 0.02f, 200).empty());
}
