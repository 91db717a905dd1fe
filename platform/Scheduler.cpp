/*
 * Supplies the clock, the posted calls and the timers, from real time or from a clock that tests
 * move by hand. Callers reach them through scheduler(), which gives the real one until install()
 * or setScheduler names another. On the test clock nothing runs by itself: advanceTo fires due
 * timers in order of time, and both it and inject empty the queue of posted calls, on the caller's
 * stack.
 */
#include "platform/Scheduler.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>
#include <algorithm>
#include <chrono>

namespace platform {

namespace {
RealScheduler& realScheduler() {
    static RealScheduler real;
    return real;
}
Scheduler* current = nullptr;
}  // namespace

Scheduler& scheduler() { return current ? *current : realScheduler(); }
void setScheduler(Scheduler* s) { current = s; }

// There are 60 ticks in a second: 16,666 us gives 999,960 and so tick 0, 16,667 us gives 1,000,020
// and so tick 1, and -1 us gives tick -1.
std::int64_t ticksFromMicros(std::int64_t us) {
    // Floor division, so a negative origin would still count whole ticks.
    const std::int64_t n = us * 60;
    return n >= 0 ? n / 1'000'000 : -((-n + 999'999) / 1'000'000);
}

// The first microsecond of a tick, so it rounds up: tick 1 gives 16,667, since 16,666 would still
// count as tick 0.
std::int64_t microsOfTick(std::int64_t tick) {
    const std::int64_t n = tick * 1'000'000;
    return n >= 0 ? (n + 59) / 60 : -(-n / 60);
}

std::int64_t TickCount() { return ticksFromMicros(scheduler().nowMicros()); }

// ---- real clock -----------------------------------------------------------

std::int64_t RealScheduler::nowMicros() const {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void RealScheduler::post(std::function<void()> fn) {
    // Without an application object the call is dropped. Otherwise it waits for the event loop and
    // does not run inside post.
    if (auto* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

namespace {
class QtTimerBackend final : public TimerBackend {
public:
    explicit QtTimerBackend(std::function<void()> fire) {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, std::move(fire));
    }
    void arm(int periodMs, bool repeating) override {
        timer_.setSingleShot(!repeating);
        timer_.start(std::max(0, periodMs));
    }
    void disarm() override { timer_.stop(); }

private:
    QTimer timer_;
};
}  // namespace

std::unique_ptr<TimerBackend> RealScheduler::makeTimer(std::function<void()> fire) {
    return std::make_unique<QtTimerBackend>(std::move(fire));
}

// ---- test clock -------------------------------------------------------------

struct TestScheduler::Armed {
    std::function<void()> fire;
    std::int64_t due = 0;
    std::int64_t period = 0;  // microseconds
    bool repeating = false;
    bool active = false;
    std::uint64_t seq = 0;
};

class TestScheduler::Backend final : public TimerBackend {
public:
    Backend(TestScheduler& owner, std::function<void()> fire) : owner_(owner) {
        armed_ = new Armed;
        armed_->fire = std::move(fire);
        owner_.armed_.push_back(armed_);
    }
    // Takes the entry out of the owner's list before freeing it, so the scheduler must outlive its
    // timers.
    ~Backend() override {
        auto& v = owner_.armed_;
        v.erase(std::remove(v.begin(), v.end(), armed_), v.end());
        delete armed_;
    }
    void arm(int periodMs, bool repeating) override {
        armed_->period = std::int64_t(std::max(0, periodMs)) * 1000;
        armed_->due = owner_.now_ + armed_->period;
        armed_->repeating = repeating;
        armed_->active = true;
        // Timers due at the same moment fire in the order they were armed.
        armed_->seq = ++owner_.seq_;
    }
    void disarm() override { armed_->active = false; }

private:
    TestScheduler& owner_;
    Armed* armed_;
};

TestScheduler::TestScheduler(std::int64_t startMicros) : now_(startMicros) {}

TestScheduler::~TestScheduler() {
    // Leaves the current scheduler alone if another has been set since.
    if (installed_ && &scheduler() == this) setScheduler(nullptr);
}

void TestScheduler::install() {
    setScheduler(this);
    installed_ = true;
}

void TestScheduler::post(std::function<void()> fn) { posted_.push_back(std::move(fn)); }

std::unique_ptr<TimerBackend> TestScheduler::makeTimer(std::function<void()> fire) {
    return std::make_unique<Backend>(*this, std::move(fire));
}

void TestScheduler::drainPosted() {
    while (!posted_.empty()) {
        // Taken off the queue before it runs, so a call may post more; those run in this same
        // loop.
        auto fn = std::move(posted_.front());
        posted_.pop_front();
        fn();
    }
}

void TestScheduler::inject(const std::function<void()>& fn) {
    drainPosted();
    fn();
    drainPosted();
}

void TestScheduler::advanceTo(std::int64_t target) {
    drainPosted();
    for (;;) {
        Armed* next = nullptr;
        for (Armed* a : armed_) {
            if (!a->active || a->due > target) continue;
            if (!next || a->due < next->due || (a->due == next->due && a->seq < next->seq)) next = a;
        }
        if (!next) break;
        now_ = std::max(now_, next->due);
        // The timer is updated before it fires, so a disarm or arm made by the handler holds. With
        // a 10 ms period, advancing from 0 to 25 ms fires at 10 and 20 and leaves 30 due. A period
        // of 0 fires once, as repeating at one moment would never end the loop.
        if (next->repeating && next->period > 0) {
            next->due += next->period;
            next->seq = ++seq_;
        } else {
            next->active = false;
        }
        next->fire();
        drainPosted();
    }
    // A target in the past does not turn the clock back.
    now_ = std::max(now_, target);
}

void TestScheduler::advanceMs(double ms) { advanceTo(now_ + std::int64_t(ms * 1000.0)); }

void TestScheduler::advanceToTick(std::int64_t tick) {
    const std::int64_t us = microsOfTick(tick);
    if (us > now_) advanceTo(us);
}

}  // namespace platform
