#pragma once
// The main window on the test clock with two known click sounds, and the
// moves of a test: click start, wait out the pause, run to the end, tap.
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "support/AppFixture.h"

class EngineFixture : public AppFixture {
protected:
    void SetUp() override;

    // Runs before the window is made (add MIDI devices here).
    virtual void beforeOpen() {}

    Window1& w() { return *window; }
    // Moves the clock to the last moment of the given tick, so that every
    // run of the test tick in that tick has happened.
    void through(std::int64_t tick);
    // A click on the start button, as its own event.
    void clickStart();
    // Arms a test and waits out the pause: the count-in has just begun.
    void startTest();
    // Moves the clock in steps of one tick until the test tick stops (at
    // most `limitTicks`); true when it stopped.
    bool runToEnd(std::int64_t limitTicks = 60 * 600);
    // A key press on the tap field, as the window system delivers it; true
    // when the handler swallowed it.
    bool pressKey();
    // The tick count at which the count-in began.
    std::int64_t origin() const { return origin_; }

    // Clicks by name ("hi", "low", "?") with the tick each was handed over
    // in and the moment it is to be heard at (-1: at once).
    struct Click { std::string name; std::int64_t tick; std::int64_t due; };
    std::vector<Click> clicks() const;
    // Every text the mode label showed after a tick run, with the run's tick
    // and the label's colour.
    struct LabelShown { std::string text; unsigned color; std::int64_t tick; };
    std::vector<LabelShown> labels;
    // Ticks at which a generating repaint of the notation canvas ran.
    std::vector<std::int64_t> generatedAt;

    // The first microsecond of tick t, written out: t / 60 s, rounded up.
    static std::int64_t tickStart(std::int64_t t) { return (t * 50'000 + 2) / 3; }

    // Fills the repeat list with these groups and sets a repeat pending, so
    // that a test draws exactly these groups, one per beat.
    void useGroups(const std::vector<int>& groups);

private:
    std::int64_t origin_ = 0;
};
