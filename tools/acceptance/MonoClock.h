#pragma once
// The clock the harness shares with the program: CLOCK_MONOTONIC, which is
// what std::chrono::steady_clock reads on Linux, so a microsecond stamped
// here and the program's tick counter (whole 1/60 s of the same clock) tell
// the same moment.
#include <cstdint>
#include <ctime>

namespace acceptance {

inline std::int64_t monoMicros() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1'000'000 + ts.tv_nsec / 1000;
}

// The tick that a microsecond stamp falls in (floor of us * 60 / 1e6).
inline std::int64_t tickOf(std::int64_t micros) {
    const std::int64_t n = micros * 60;
    return n >= 0 ? n / 1'000'000 : -((-n + 999'999) / 1'000'000);
}

// The first microsecond of a tick: the moment the counter reaches it.
inline std::int64_t tickStartMicros(std::int64_t tick) {
    const std::int64_t n = tick * 1'000'000;
    return n >= 0 ? (n + 59) / 60 : -((-n) / 60);
}

// Sleeps until the given CLOCK_MONOTONIC microsecond.
inline void sleepUntilMicros(std::int64_t micros) {
    timespec ts{};
    ts.tv_sec = micros / 1'000'000;
    ts.tv_nsec = (micros % 1'000'000) * 1000;
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) != 0) {
    }
}

}  // namespace acceptance
