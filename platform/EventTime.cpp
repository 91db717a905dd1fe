#include "platform/EventTime.h"

#include <algorithm>

namespace platform {

namespace {
// Whole milliseconds, rounded down for negative moments too.
std::int64_t floorMs(std::int64_t micros) { return micros >= 0 ? micros / 1000 : -((-micros + 999) / 1000); }
}  // namespace

std::uint32_t eventClockMs(std::int64_t micros) { return std::uint32_t(floorMs(micros)); }

std::int64_t eventMoment(std::int64_t nowMicros, std::uint32_t eventMs) {
    if (eventMs == 0) return nowMicros;
    // Unsigned subtraction: an event just before the count wrapped is still recent.
    const std::uint32_t age = eventClockMs(nowMicros) - eventMs;
    if (age >= kRecentEventMs) return nowMicros;
    const std::int64_t lastMicroOfEvent = (floorMs(nowMicros) - std::int64_t(age)) * 1000 + 999;
    return std::min(nowMicros, lastMicroOfEvent);
}

}  // namespace platform
