#pragma once
// The program's clock and event loop as its handlers see them: the tick
// counter (1/60 s), timers, and "run this after the current handler".
// The shipped program uses the real clock and Qt's event loop; tests use
// TestScheduler, whose time only moves when the test advances it.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class TimerBackend {
public:
    virtual ~TimerBackend() = default;
    // Arms the timer to fire `periodMs` from now (and every periodMs after,
    // when repeating). Re-arming an armed timer starts its count afresh.
    virtual void arm(int periodMs, bool repeating) = 0;
    virtual void disarm() = 0;
};

class Scheduler {
public:
    virtual ~Scheduler() = default;
    // Monotonic time in microseconds.
    virtual std::int64_t nowMicros() const = 0;
    // Runs fn on the event loop after the current handler has returned.
    virtual void post(std::function<void()> fn) = 0;
    virtual std::unique_ptr<TimerBackend> makeTimer(std::function<void()> fire) = 0;
};

Scheduler& scheduler();
// Installs a scheduler; nullptr restores the real one. Not owned.
void setScheduler(Scheduler* s);

// The tick counter: whole 1/60 s since the clock's origin.
std::int64_t TickCount();
std::int64_t ticksFromMicros(std::int64_t us);
// The first microsecond of a tick: the moment the tick counter reaches it.
std::int64_t microsOfTick(std::int64_t tick);

// The real clock (std::chrono::steady_clock, the system's monotonic clock,
// so another process can tell the same tick) on Qt's event loop.
class RealScheduler final : public Scheduler {
public:
    std::int64_t nowMicros() const override;
    void post(std::function<void()> fn) override;
    std::unique_ptr<TimerBackend> makeTimer(std::function<void()> fire) override;
};

// Virtual time for tests. Due timers fire in time order (ties in the order
// they were armed); after every fired timer and every injected event the
// posted work runs, as an event loop would run it.
class TestScheduler final : public Scheduler {
public:
    explicit TestScheduler(std::int64_t startMicros = 1'000'000'000);
    ~TestScheduler() override;

    std::int64_t nowMicros() const override { return now_; }
    void post(std::function<void()> fn) override;
    std::unique_ptr<TimerBackend> makeTimer(std::function<void()> fire) override;

    // Moves time forward, firing every timer that falls due on the way.
    void advanceMs(double ms);
    void advanceTo(std::int64_t micros);
    // Moves time to the first microsecond of the given tick (never back).
    void advanceToTick(std::int64_t tick);
    std::int64_t ticks() const { return ticksFromMicros(now_); }
    // Runs `fn` now as an event of its own (a key press, a click), then the
    // work it posted.
    void inject(const std::function<void()>& fn);
    // Runs posted work until none is left.
    void drainPosted();
    // Installs itself as the program's scheduler for its lifetime.
    void install();

private:
    struct Armed;
    class Backend;
    friend class Backend;
    std::int64_t now_;
    std::uint64_t seq_ = 0;
    std::vector<Armed*> armed_;
    std::deque<std::function<void()>> posted_;
    bool installed_ = false;
};

}  // namespace platform
