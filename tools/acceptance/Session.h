#pragma once
// The harness's player: it drives the real main window on the real clock
// under an X server, presses keys through XTest when notes are due, and
// reads back what the program recorded. Every wait runs the program's own
// event loop, so the program's timers, paints and key events run as they do
// for a person.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "KeySender.h"
#include "MonitorRecorder.h"

class Window1;
class QWidget;
class QAbstractButton;
class optionwin;

namespace acceptance {

// Prints "CHECK name ok" or "CHECK name FAIL detail" and counts failures.
class Checks {
public:
    bool check(const QString& name, bool ok, const QString& detail = {});
    bool equal(const QString& name, const QString& actual, const QString& expected);
    void figure(const QString& name, double value, const QString& unit = {});
    void note(const QString& text);
    int failures() const { return failures_; }

private:
    int failures_ = 0;
};

struct TestRun;

// How the player taps: every written note at its written time plus an error
// (whole ticks), at a point inside the tick (microseconds after its start;
// negative: a random point).
struct TapPlan {
    bool tap = true;
    int errorTicks = 0;
    int phaseMicros = 8333;
    std::function<int(std::int64_t row)> errorOf;  // overrides errorTicks when set
    // Overrides the moment inside the tick: the CLOCK_MONOTONIC microsecond
    // to press at for a note written at `tick` (plus the error); negative
    // while it is not known yet (asked again at the next look, every 10 ms).
    std::function<std::int64_t(const TestRun& run, std::int64_t tick)> dueOf;
    // Above 0: a press every this many microseconds from the first bar to
    // the end, whatever is written.
    std::int64_t everyMicros = 0;
};

// One key press as the program saw it.
struct SeenKey {
    std::int64_t handlerMicros = 0;  // CLOCK_MONOTONIC when the key handler ran
    std::int64_t handlerTick = 0;    // the program's tick count then
    std::int64_t row = -1;           // answer-key row it filled; -1: no tap recorded
    std::int64_t tapTime = 0;        // what it wrote in column 1
    std::int64_t originTick = 0;     // continuoustime + barlen then: tap time + this = tick read
};

struct TestRun {
    std::int64_t countInTick = 0;  // continuoustime when the count-in began
    std::int64_t countInMicros = 0;
    std::int64_t barlen = 0;
    std::int64_t beatTicks = 0;
    bool listenplay = false;
    std::vector<SeenKey> keys;
    std::vector<KeySender::Press> presses;
    // Answer key at the end: columns 0 and 1 of every row.
    std::vector<std::int64_t> onsets;
    QStringList tapCells;
    bool ended = false;  // ended by itself (not stopped, not timed out)
};

class Session {
public:
    Session(Checks& checks, KeySender* keys, MonitorRecorder* recorder);
    ~Session();

    // Makes and shows the main window and waits until it is on screen with
    // the keyboard focus.
    bool open();
    Window1& window();
    KeySender* keys() { return keys_; }

    // Clicks a control through the X server, as the player's mouse does.
    void click(QWidget* w);
    // Opens the options window with its button, as the player does, clicks
    // the chosen controls in it one after another, and closes it. True when
    // every click was made and the window is gone.
    bool chooseOptions(const std::vector<std::function<QAbstractButton*(optionwin&)>>& picks);
    // Runs the event loop until pred holds or the time runs out.
    static bool waitUntil(const std::function<bool()>& pred, int timeoutMs);
    static void pause(int ms);

    // Starts a test with the start button, taps along by the plan and waits
    // for the test to end by itself.
    TestRun playTest(const TapPlan& plan, int timeoutMs);

private:
    std::int64_t absoluteTick(const TestRun& run, std::int64_t onset) const;
    Checks& checks_;
    KeySender* keys_;
    MonitorRecorder* recorder_;
    std::unique_ptr<Window1> window_;
    std::vector<SeenKey> seen_;
    std::mt19937 random_{20261218};
    int shots_ = 0;
};

}  // namespace acceptance
