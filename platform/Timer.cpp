/*
 * Runs an action through a backend made by the current scheduler, armed at construction because
 * timers start enabled.
 */
#include "platform/Timer.h"

#include "platform/Failure.h"

namespace platform {

Timer::Timer(Mode mode, int periodMs) : mode_(mode), period_(periodMs) {
    backend_ = scheduler().makeTimer([this] { fire(); });
    rearm();
}

Timer::~Timer() = default;

void Timer::rearm() {
    if (enabled_) backend_->arm(period_, mode_ == Mode::Multiple);
    else backend_->disarm();
}

void Timer::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    rearm();
}

void Timer::Reset() {
    if (enabled_) rearm();
}

void Timer::setPeriod(int ms) {
    // Setting the same period again leaves the running count alone.
    if (ms == period_) return;
    period_ = ms;
    if (enabled_) rearm();
}

void Timer::fire() {
    // A firing that arrives once disabled is dropped.
    if (!enabled_) return;
    if (Action) runHandler(name, Action);
}

}  // namespace platform
