#pragma once
// A toolkit timer: a period, single-shot or repeating mode, Enabled and
// Reset. Its action runs on the event loop through the program's scheduler.
#include <functional>
#include <memory>

#include "platform/Scheduler.h"

namespace platform {

class Timer {
public:
    enum class Mode { Single, Multiple };
    Timer(Mode mode, int periodMs);
    ~Timer();

    std::function<void()> Action;  // the timer's action event
    const char* name = "timer";    // for failure reports

    bool Enabled() const { return enabled_; }
    // Enabling a disabled timer starts its count from now; enabling an
    // enabled one changes nothing. Disabling stops it.
    void setEnabled(bool on);
    // Starts the count afresh from now (a fired single shot fires again).
    void Reset();
    int Period() const { return period_; }
    void setPeriod(int ms);
    Mode mode() const { return mode_; }

private:
    void fire();
    void rearm();
    Mode mode_;
    int period_;
    bool enabled_ = true;
    std::unique_ptr<TimerBackend> backend_;
};

}  // namespace platform
