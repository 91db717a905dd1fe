/*
 * Checks the tick counter, the timers and posted work against a clock that moves when a test
 * advances it. The fixture installs its TestScheduler before each test body, so timers built there
 * count on it, and due work runs inside the advance call, which makes the logs exact.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Scheduler.h"
#include "platform/Timer.h"

using platform::TestScheduler;
using platform::Timer;

struct SchedulerTest : ::testing::Test {
    TestScheduler clock{0};
    void SetUp() override { clock.install(); }
};

TEST_F(SchedulerTest, TickCounterCountsSixtiethsOfASecond) {
    EXPECT_EQ(platform::TickCount(), 0);
    // A tick lasts 16.667 ms, so 16.6 ms is still tick 0 and 16.7 ms is tick 1.
    clock.advanceMs(16.6);
    EXPECT_EQ(platform::TickCount(), 0);
    clock.advanceMs(0.1);
    EXPECT_EQ(platform::TickCount(), 1);
    clock.advanceToTick(90);
    EXPECT_EQ(platform::TickCount(), 90);
    clock.advanceToTick(91);
    EXPECT_EQ(platform::TickCount(), 91);
    EXPECT_EQ(platform::ticksFromMicros(1'500'000), 90);
}

TEST_F(SchedulerTest, RepeatingAndSingleShotTimersFireInTimeOrder) {
    std::vector<std::string> log;
    Timer tick(Timer::Mode::Multiple, 10);
    Timer pause(Timer::Mode::Single, 2000);
    tick.Action = [&] { log.push_back("tick@" + std::to_string(clock.nowMicros() / 1000)); };
    pause.Action = [&] { log.push_back("pause@" + std::to_string(clock.nowMicros() / 1000)); };
    tick.setEnabled(false);
    clock.advanceMs(1990);
    tick.setEnabled(true);  // counts from 1990 ms
    // Runs from 1990 to 2020 ms inclusive; pause has been armed since 0 and falls due at 2000
    // together with tick's first firing.
    clock.advanceMs(30);
    // Due together: the one armed first fires first.
    EXPECT_EQ(log, (std::vector<std::string>{"pause@2000", "tick@2000", "tick@2010", "tick@2020"}));
    log.clear();
    clock.advanceMs(5000);
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string("pause@2000")), 0);  // single shot fired once
    EXPECT_EQ(log.size(), 500u);
}

TEST_F(SchedulerTest, ResetStartsTheCountAfreshAndDisabledTimersStaySilent) {
    int fired = 0;
    Timer pause(Timer::Mode::Single, 2000);
    pause.Action = [&] { ++fired; };
    clock.advanceMs(1500);
    pause.Reset();
    // The reset at 1500 ms moved the due time from 2000 to 3500, so this stops at 3499.
    clock.advanceMs(1999);
    EXPECT_EQ(fired, 0);
    clock.advanceMs(1);
    EXPECT_EQ(fired, 1);
    pause.Reset();  // a fired single shot fires again after a reset
    pause.setEnabled(false);
    clock.advanceMs(5000);
    EXPECT_EQ(fired, 1);
    // Enabling starts a full 2000 ms count again.
    pause.setEnabled(true);
    clock.advanceMs(2000);
    EXPECT_EQ(fired, 2);
}

TEST_F(SchedulerTest, PostedWorkRunsAfterTheHandlerThatPostedIt) {
    std::vector<std::string> log;
    Timer tick(Timer::Mode::Multiple, 10);
    tick.Action = [&] {
        log.push_back("tick");
        platform::scheduler().post([&] { log.push_back("paint"); });
        log.push_back("tick end");
    };
    clock.advanceMs(20);
    // Both ticks fall within one advance, yet each paint runs before the next tick, not at the end
    // of the advance.
    EXPECT_EQ(log, (std::vector<std::string>{"tick", "tick end", "paint", "tick", "tick end", "paint"}));
    log.clear();
    clock.inject([&] { log.push_back("key"); });
    EXPECT_EQ(log, (std::vector<std::string>{"key"}));
}
