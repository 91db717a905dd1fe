/*
 * Checks both directions between the 64-bit microsecond clock and the 32-bit millisecond stamps
 * that events carry. The first test runs a table of clock, stamp and expected moment; the second
 * pins the cut from clock to stamp, wrap included.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/EventTime.h"

TEST(EventTime, AnEventIsStampedAtTheLastMicrosecondOfItsMillisecondWhenRecent) {
    struct Case { const char* what; std::int64_t nowMicros; std::uint32_t eventMs; std::int64_t moment; };
    // A stamp names a whole millisecond, so its last microsecond is taken, but capped at now:
    // 5'000'123 would give 5'000'123'999 and is held at 5'000'123'456. An age of 1999 ms still
    // counts as recent; 2000 ms falls back to now.
    const Case cases[] = {
        {"no time (a synthetic event)", 5'000'123'456, 0, 5'000'123'456},
        {"in the handler's own millisecond", 5'000'123'456, 5'000'123, 5'000'123'456},
        {"one millisecond before", 5'000'123'456, 5'000'122, 5'000'122'999},
        {"30 ms late", 5'000'123'456, 5'000'093, 5'000'093'999},
        {"the oldest recent one", 5'000'123'456, 4'998'124, 4'998'124'999},
        {"too old", 5'000'123'456, 4'998'123, 5'000'123'456},
        {"from the future", 5'000'123'456, 5'000'124, 5'000'123'456},
        {"far in the future", 5'000'123'456, 4'000'000'000u, 5'000'123'456},
        {"before the count wrapped, handled after", 4'294'967'301'250, 4'294'967'290u, 4'294'967'290'999},
        {"after the wrap", 4'294'967'301'250, 3, 4'294'967'299'999},
        {"now on a millisecond's first microsecond", 7'000'000, 7'000, 7'000'000},
        {"the millisecond before that", 7'000'000, 6'999, 6'999'999},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::eventMoment(c.nowMicros, c.eventMs), c.moment) << c.what;
}

TEST(EventTime, TheClockInEventFormIsWholeMillisecondsInThirtyTwoBits) {
    EXPECT_EQ(platform::eventClockMs(0), 0u);
    EXPECT_EQ(platform::eventClockMs(999), 0u);
    EXPECT_EQ(platform::eventClockMs(1'000), 1u);
    EXPECT_EQ(platform::eventClockMs(5'000'123'456), 5'000'123u);
    // 4'294'967'301 ms less 2^32 leaves 5.
    EXPECT_EQ(platform::eventClockMs(4'294'967'301'250), 5u);
    EXPECT_EQ(platform::eventClockMs(-1), 4'294'967'295u);  // rounded down, not towards zero
}
