// The clock PortMidi stamps arriving messages with is the one the window
// system stamps key events with: whole milliseconds of CLOCK_MONOTONIC, in
// 32 bits.
#include "platform/midi/PortMidiBackend.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>

namespace {

std::uint32_t monotonicMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::uint32_t>(std::int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1'000'000);
}

} // namespace

TEST(PortMidiStreamClock, ReadsTheMonotonicClockInMilliseconds)
{
    for (int i = 0; i < 100; ++i) {
        const std::uint32_t before = monotonicMs();
        const std::uint32_t stream = midi::streamClockMs();
        const std::uint32_t after = monotonicMs();
        // Differences in 32 bits, so that a wrap between the readings counts right.
        EXPECT_LE(std::uint32_t(stream - before), std::uint32_t(after - before));
    }
}
