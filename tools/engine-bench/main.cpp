// Times a whole test in the real event loop: a 16-bar test at 180 beats a
// minute with a key tap every 60 ms. Prints how late each run of the test
// tick came against its 10 ms schedule, how long a run, a generating
// repaint of the notation and a key-down took, and the share of one core
// the program used over the test.
//
//   engine-bench [listen]     (play-through unless "listen" is given)
#include <sys/resource.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/Beatlark.h"
#include "app/Module1.h"
#include "engine/Window1.h"
#include "platform/audio/SynthEngine.h"
#include "resources/Resources.h"

namespace {

using Clock = std::chrono::steady_clock;

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// User and system time are summed over all threads of the process, so work on audio or other
// helper threads counts too. One value means little alone; the end of the test subtracts the value
// taken at its start.
double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Takes its samples by value because it sorts them, which leaves the caller's list in the order of
// recording.
void report(const char* what, std::vector<double> v) {
    if (v.empty()) {
        std::printf("%-28s none\n", what);
        return;
    }
    std::sort(v.begin(), v.end());
    // Picks a real sample by rank without interpolating: with 50 samples, 0.5 gives index 25 and
    // 0.99 gives 49.5, cut to 49, the largest. The min keeps the index inside the list.
    auto at = [&](double q) { return v[std::min(v.size() - 1, std::size_t(q * double(v.size())))]; };
    std::printf("%-28s n=%-6zu p50 %8.1f us  p99 %8.1f us  max %8.1f us\n", what, v.size(), at(0.5), at(0.99),
                v.back());
}

}  // namespace

int main(int argc, char** argv) {
    const bool listen = argc > 1 && std::strcmp(argv[1], "listen") == 0;
    QApplication app(argc, argv);
    // Closing a window must not end the event loop; the quit scheduled after the report does that.
    QApplication::setQuitOnLastWindowClosed(false);
    res::installFonts();
    auto audioEngine = audio::startDefaultOutput();
    App().Event_Open();
    Window1 window;
    window.show();

    window.bars = 16;
    window.listenplay = listen;
    Module1::tickspeed = 20;  // 180 beats a minute
    Module1::stlevel = 0, Module1::level = 13;

    std::vector<double> lateness, runTime, paintTime, keyTime;
    int skipped = 0;
    Clock::time_point testStart{};
    double cpuAtStart = 0;
    long period = 0;

    // The existing action is copied first, because the wrapper replaces it and still has to call
    // it. Both clocks are read before that call, so the cost of starting the test is counted.
    auto startTest = window.prestarttimer.Action;
    window.prestarttimer.Action = [&] {
        testStart = Clock::now();
        cpuAtStart = cpuSeconds();
        startTest();
    };
    // The schedule: every 10 ms from the first run (taken as on time).
    Clock::time_point firstRun{};
    window.Timer1.Action = [&] {
        const auto now = Clock::now();
        // A default-constructed time point stands for "no run yet".
        if (firstRun == Clock::time_point{}) firstRun = now;
        const double sinceFirst = micros(now - firstRun);
        // Each run is matched to the nearest 10 ms slot, so lateness stays within about 5 ms
        // either way: a run at 34 ms is slot 3 and 4 ms late, one at 36 ms is slot 4 and 4 ms
        // early.
        const long k = std::lround(sinceFirst / 10'000.0);
        // Going from slot 3 to slot 6 adds 2, for slots 4 and 5.
        if (k > period + 1) skipped += int(k - period - 1);
        period = k;
        lateness.push_back(sinceFirst - double(k) * 10'000.0);
        window.Timer1_Action();
        const double took = micros(Clock::now() - now);
        // A timer found disabled after its own action marks the end of the test. That last run is
        // printed separately and kept out of runTime, where it would distort the maximum.
        if (!window.Timer1.Enabled()) {
            const double wall = std::chrono::duration<double>(Clock::now() - testStart).count();
            const double cpu = cpuSeconds() - cpuAtStart;
            std::printf("%s test, 16 bars at 180 bpm, a tap every 60 ms: %.1f s\n",
                        listen ? "listen-and-play" : "play-through", wall);
            report("tick lateness", lateness);
            std::printf("%-28s %d\n", "tick periods skipped", skipped);
            report("tick run", runTime);
            std::printf("%-28s %.1f us (scoring and saving included)\n", "tick run that ends the test", took);
            report("generating repaint", paintTime);
            report("key-down", keyTime);
            std::printf("%-28s %.2f s of %.1f s = %.1f%% of one core\n", "CPU", cpu, wall, 100.0 * cpu / wall);
            QTimer::singleShot(200, &app, &QCoreApplication::quit);
            return;
        }
        runTime.push_back(took);
    };
    window.Canvas1->Paint = [&](ui::Graphics& g) {
        // Read before painting, so the sample is classed by the state in which the repaint began.
        const bool generating = window.Timer1.Enabled() && !window.prestarttimer.Enabled();
        const auto t = Clock::now();
        window.Canvas1_Paint(g);
        if (generating) paintTime.push_back(micros(Clock::now() - t));
    };
    window.TextField1->KeyDown = [&](const QString& key, std::int64_t moment) {
        const auto t = Clock::now();
        // The result is handed back unchanged, so the key is treated as it would be without the
        // timing.
        const bool swallowed = window.TextField1_KeyDown(key, moment);
        keyTime.push_back(micros(Clock::now() - t));
        return swallowed;
    };

    QTimer taps;
    // Qt's default coarse timer may drift by 5%, which is 3 ms on a 60 ms interval.
    taps.setTimerType(Qt::PreciseTimer);
    QObject::connect(&taps, &QTimer::timeout, [&] {
        if (!window.Timer1.Enabled()) return;
        // The event queue takes ownership of the event, so it must be on the heap. A posted tap
        // waits its turn in the loop.
        QCoreApplication::postEvent(window.TextField1,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")));
    });
    taps.start(60);
    QTimer::singleShot(500, &window, [&] { window.BevelButton1_Action(); });
    return app.exec();
}
