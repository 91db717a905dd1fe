#include "Session.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <QProcess>
#include <QWindow>
#include <cstdio>

#include "MonoClock.h"
#include "app/Module1.h"
#include "engine/Window1.h"
#include "options/OptionWindow.h"
#include "platform/Scheduler.h"
#include "platform/TextNumbers.h"
#include "resources/Resources.h"

namespace acceptance {

bool Checks::check(const QString& name, bool ok, const QString& detail) {
    if (!ok) ++failures_;
    std::printf("CHECK %s %s%s%s\n", qPrintable(name), ok ? "ok" : "FAIL", detail.isEmpty() ? "" : " ",
                qPrintable(detail));
    std::fflush(stdout);
    return ok;
}

bool Checks::equal(const QString& name, const QString& actual, const QString& expected) {
    return check(name, actual == expected, QStringLiteral("got \"%1\", expected \"%2\"").arg(actual, expected));
}

void Checks::figure(const QString& name, double value, const QString& unit) {
    std::printf("FIGURE %s %.4f%s%s\n", qPrintable(name), value, unit.isEmpty() ? "" : " ", qPrintable(unit));
    std::fflush(stdout);
}

void Checks::note(const QString& text) {
    std::printf("NOTE %s\n", qPrintable(text));
    std::fflush(stdout);
}

Session::Session(Checks& checks, KeySender* keys, MonitorRecorder* recorder)
    : checks_(checks), keys_(keys), recorder_(recorder) {}

Session::~Session() = default;

Window1& Session::window() { return *window_; }

bool Session::waitUntil(const std::function<bool()>& pred, int timeoutMs) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!pred()) {
        if (elapsed.elapsed() >= timeoutMs) return false;
        QEventLoop loop;
        QTimer::singleShot(2, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

void Session::pause(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

bool Session::open() {
    window_ = std::make_unique<Window1>();
    Window1& w = *window_;
    w.show();
    if (!checks_.check(QStringLiteral("window.exposed"),
                       waitUntil([&] { return w.windowHandle() && w.windowHandle()->isExposed(); }, 5000)))
        return false;
    // No window manager runs on the test display: put the pointer over the
    // window and give it the input focus, as a player's click would.
    if (keys_) {
        const QPoint centre = w.mapToGlobal(QPoint(w.width() / 2, 20));
        keys_->movePointer(centre.x(), centre.y());
    }
    w.activateWindow();
    w.raise();
    checks_.check(QStringLiteral("window.focused"),
                  waitUntil([&] { return QGuiApplication::focusWindow() == w.windowHandle(); }, 3000));

    // See every key the window's tap handler gets, and what it wrote.
    auto original = w.TextField1->KeyDown;
    w.TextField1->KeyDown = [this, original](const QString& key, std::int64_t moment) {
        SeenKey k;
        k.handlerMicros = monoMicros();
        k.handlerTick = platform::TickCount();
        Window1& win = *window_;
        const auto before = Module1::allnotes;
        const auto origin = win.continuoustime + win.ts(60) * win.beatsinbar;
        const bool swallowed = original ? original(key, moment) : false;
        if (Module1::allnotes != before && before < win.notelist->table().RowCount()) {
            k.row = before;
            k.tapTime = platform::truncToInt(platform::Val(win.notelist->table().Cell(int(before), 1)));
            k.originTick = origin;
        }
        seen_.push_back(k);
        return swallowed;
    };

    // The first key a Qt program gets sets up its keyboard handling, which
    // holds the event loop up for several milliseconds: press one while no
    // test runs (the tap handler lets it pass), as a player's hand on the
    // keyboard would, so the first tap of a test is timed like the rest.
    if (keys_) {
        keys_->schedule(-1, monoMicros() + 1000);
        checks_.check(QStringLiteral("window.gets_keys"), waitUntil([&] { return !seen_.empty(); }, 3000));
        if (!seen_.empty() && !keys_->sent().empty())
            checks_.figure(QStringLiteral("window.first_key_press_to_handler"),
                           (seen_.front().handlerMicros - keys_->sent().front().sentMicros) / 1000.0, QStringLiteral("ms"));
        pause(100);
        seen_.clear();
        keys_->clearSent();
        w.TextField1->clear();
    }
    return true;
}

void Session::click(QWidget* target) {
    if (!keys_) {
        if (auto* b = qobject_cast<QAbstractButton*>(target)) b->click();
        return;
    }
    const QPoint p = target->mapToGlobal(QPoint(target->width() / 2, target->height() / 2));
    keys_->click(p.x(), p.y());
}

bool Session::chooseOptions(const std::vector<std::function<QAbstractButton*(optionwin&)>>& picks) {
    // The window is modal: its own event loop runs until it closes, so the
    // clicks come from a timer that runs inside that loop.
    std::size_t made = 0;
    bool allVisible = true;
    QTimer step;
    step.setInterval(150);
    QObject::connect(&step, &QTimer::timeout, [&] {
        if (!optionwin::exists()) return;
        optionwin* o = optionwin::get();
        if (!o->isVisible()) return;
        if (made < picks.size()) {
            QAbstractButton* b = picks[made++](*o);
            allVisible = allVisible && b->isVisible();
            if (b->isVisible()) click(b);
            else b->click();
        } else {
            step.stop();
            o->close();  // the window's close box
        }
    });
    step.start();
    click(window_->BevelButton2);
    const bool done = waitUntil([&] { return made == picks.size() && !step.isActive() && !optionwin::exists(); }, 10'000);
    step.stop();
    checks_.check(QStringLiteral("options.chosen_in_the_window"), done && allVisible,
                  QStringLiteral("%1 of %2 clicks%3").arg(made).arg(picks.size()).arg(allVisible ? "" : ", some controls hidden"));
    window_->activateWindow();
    waitUntil([&] { return QGuiApplication::focusWindow() == window_->windowHandle(); }, 2000);
    return done;
}

std::int64_t Session::absoluteTick(const TestRun& run, std::int64_t onset) const {
    // Play-through: the axis starts one bar (the count-in) after its origin.
    // Listen-and-play: a listening bar comes before each played bar, and the
    // axis leaves the listening bars out.
    if (!run.listenplay) return run.countInTick + run.barlen + onset;
    const std::int64_t bar = run.barlen > 0 ? onset / run.barlen : 0;
    return run.countInTick + (bar + 2) * run.barlen + onset;
}

TestRun Session::playTest(const TapPlan& plan, int timeoutMs) {
    Window1& w = *window_;
    TestRun run;
    seen_.clear();
    if (keys_) keys_->clearSent();
    click(w.BevelButton1);
    if (!checks_.check(QStringLiteral("test.armed"), waitUntil([&] { return w.prestarttimer.Enabled(); }, 2000)))
        return run;
    if (!checks_.check(QStringLiteral("test.started"), waitUntil([&] { return w.Timer1.Enabled(); }, 4000)))
        return run;
    run.countInTick = w.continuoustime;
    run.countInMicros = tickStartMicros(run.countInTick);
    run.beatTicks = w.ts(60);
    run.barlen = run.beatTicks * w.beatsinbar;
    run.listenplay = w.listenplay;

    std::uniform_int_distribution<int> phase(0, 16'666);
    int scheduled = 0;
    std::int64_t nextEvery = tickStartMicros(run.countInTick + run.barlen);
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!plan.tap || !keys_) return;
        if (plan.everyMicros > 0) {
            for (; nextEvery <= monoMicros() + 200'000; nextEvery += plan.everyMicros) keys_->schedule(scheduled++, nextEvery);
            return;
        }
        const auto& table = w.notelist->table();
        for (; scheduled < table.RowCount(); ++scheduled) {
            const auto onset = platform::truncToInt(platform::Val(table.Cell(scheduled, 0)));
            const int error = plan.errorOf ? plan.errorOf(scheduled) : plan.errorTicks;
            const std::int64_t tick = absoluteTick(run, onset) + error;
            const std::int64_t due = plan.dueOf ? plan.dueOf(run, tick)
                                                : tickStartMicros(tick) + (plan.phaseMicros >= 0 ? plan.phaseMicros : phase(random_));
            if (due < 0) break;
            keys_->schedule(scheduled, due);
        }
    });
    poll.start(10);
    // With BEATLARK_ACCEPTANCE_SHOT=stem, a picture of the screen two bars in,
    // taken by another process so this one's event loop is not held up
    // (the X server is, briefly: keep it out of runs that measure).
    if (const QString stem = qEnvironmentVariable("BEATLARK_ACCEPTANCE_SHOT"); !stem.isEmpty()) {
        waitUntil([&] { return !w.Timer1.Enabled() || platform::TickCount() >= run.countInTick + 2 * run.barlen + run.barlen / 2; },
                  timeoutMs);
        QProcess::startDetached(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                                           stem + QStringLiteral("-%1.png").arg(++shots_)});
    }
    run.ended = waitUntil([&] { return !w.Timer1.Enabled(); }, timeoutMs);
    poll.stop();
    checks_.check(QStringLiteral("test.ended"), run.ended);
    pause(50);  // let the last key events and the end's paints through
    if (keys_) {
        run.presses = keys_->sent();
        // Presses that were due after the end never happen; drop them.
        keys_->clearPending();
    }
    run.keys = seen_;
    const auto& table = w.notelist->table();
    for (int r = 0; r < table.RowCount(); ++r) {
        run.onsets.push_back(platform::truncToInt(platform::Val(table.Cell(r, 0))));
        run.tapCells.push_back(table.Cell(r, 1));
    }
    return run;
}

}  // namespace acceptance
