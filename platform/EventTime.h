#pragma once
// When an input event happened, from the time the window system or the MIDI
// system put on it. Both stamp events in whole milliseconds of the system's
// monotonic clock, the clock the scheduler's real time runs on, kept in 32
// bits (so the count wraps about every 49.7 days); 0 means no time.
#include <cstdint>

namespace platform {

// An event time older than this is not trusted (a clock that is not the
// scheduler's, or one that wrapped): the handler's own time is used instead.
inline constexpr std::uint32_t kRecentEventMs = 2000;

// A moment of the scheduler's clock in the events' form: whole milliseconds,
// the low 32 bits.
std::uint32_t eventClockMs(std::int64_t micros);

// The moment an event happened, in microseconds of the scheduler's clock,
// given the handler's time `nowMicros` and the event's own time `eventMs`.
// The event happened within its millisecond, so the answer is the last
// microsecond of that millisecond, never later than now. Without a time
// (0), or with one that is not recent (older than kRecentEventMs, or ahead
// of now, which wraps to a huge age), the answer is now.
std::int64_t eventMoment(std::int64_t nowMicros, std::uint32_t eventMs);

}  // namespace platform
