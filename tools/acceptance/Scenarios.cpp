#include "Scenarios.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Analysis.h"
#include "MonoClock.h"
#include "MonitorRecorder.h"
#include "Session.h"
#include "app/Module1.h"
#include "engine/Window1.h"
#include "platform/TextFiles.h"
#include "platform/TextNumbers.h"
#include "platform/audio/SignalMeasure.h"
#include "platform/audio/SynthEngine.h"
#include "resources/Resources.h"
#include "options/OptionWindow.h"
#include "scoring/ResultsWindow.h"

namespace acceptance {

int intArg(const QStringList& args, const QString& name, int fallback) {
    const int i = args.indexOf(QStringLiteral("--") + name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1].toInt() : fallback;
}

namespace {

QString num(double v) { return platform::FormatHashDotHashHash(v); }

// The settings a player makes in the main window and the options window,
// written where those controls write them.
struct Settings {
    int tickspeed = 20;
    int beatsinbar = 4;
    int bars = 4;
    bool listenplay = false;
    int stlevel = 0;
    int level = 2;
    int earlychange = 80;
};

void apply(Context& c, const Settings& s) {
    Window1& w = c.session.window();
    w.Slider1->setValue(s.tickspeed);  // the tempo slider writes Module1.tickspeed
    c.checks.check(QStringLiteral("settings.tempo"), Module1::tickspeed == s.tickspeed,
                   QStringLiteral("the tempo slider gave tickspeed %1").arg(Module1::tickspeed));
    Module1::tickspeed = s.tickspeed;
    w.beatsinbar = s.beatsinbar;
    w.bars = s.bars;
    w.listenplay = s.listenplay;
    Module1::stlevel = s.stlevel;
    Module1::level = s.level;
    Module1::earlychange = s.earlychange;
}

// Pairs the k-th press with the k-th key the handler saw.
struct Pair {
    KeySender::Press press;
    SeenKey key;
};
std::vector<Pair> pairs(const TestRun& run) {
    std::vector<Pair> out;
    const std::size_t n = std::min(run.presses.size(), run.keys.size());
    for (std::size_t i = 0; i < n; ++i) out.push_back({run.presses[i], run.keys[i]});
    return out;
}

int dataFileLines() {
    const auto lines = platform::readLines(platform::dataFile(QStringLiteral("mydata.txt")));
    return lines ? int(lines->size()) : -1;
}

// For every recorded tap: the tick the program read and the moment the
// sender pressed.
struct TapTick {
    std::int64_t recorded = 0;
    std::int64_t sentMicros = 0;
};
std::vector<TapTick> tapTicks(const TestRun& run) {
    std::vector<TapTick> out;
    for (const auto& p : pairs(run))
        if (p.key.row >= 0) out.push_back({p.key.tapTime + p.key.originTick, p.press.sentMicros});
    return out;
}

// Checks what the program recorded against what the sender did.
TapAgreement tapAgreement(const TestRun& run) {
    std::vector<std::int64_t> recorded, pressed;
    for (const auto& t : tapTicks(run)) {
        recorded.push_back(t.recorded);
        pressed.push_back(tickOf(t.sentMicros));
    }
    return compareTaps(recorded, pressed);
}

// What the answer key says about a test once it has ended: the taps and
// misses, how many taps sit exactly at their written time plus the planned
// error, and the mean error in ticks, which the result texts follow.
struct KeyOutcome {
    int tapped = 0;
    int missed = 0;
    int onPlan = 0;        // taps exactly at written time plus the planned error
    int late = 0;          // taps later than that (within the allowance)
    int outside = 0;       // taps elsewhere
    int perfect = 0;       // taps at their written time
    int near = 0;          // taps 1 to 5 ticks off
    double meanError = 0;  // over the taps, in ticks
    QString firstOutside;
};

KeyOutcome outcome(const TestRun& run, int error, int allowance) {
    KeyOutcome o;
    double errorSum = 0;
    for (std::size_t r = 0; r < run.onsets.size(); ++r) {
        if (run.tapCells[int(r)].isEmpty()) {
            ++o.missed;
            continue;
        }
        ++o.tapped;
        const auto t = platform::truncToInt(platform::Val(run.tapCells[int(r)]));
        const auto off = t - run.onsets[r];
        errorSum += double(std::llabs(off));
        if (off == 0) ++o.perfect;
        else if (std::llabs(off) <= 5) ++o.near;
        if (off == error) ++o.onPlan;
        else if (off > error && off <= error + allowance) ++o.late;
        else if (!o.outside++) o.firstOutside = QStringLiteral("row %1: onset %2, tap %3").arg(r).arg(run.onsets[r]).arg(t);
    }
    o.meanError = o.tapped ? errorSum / o.tapped : 0;
    return o;
}

// The accuracy the program shows for a test without misses, as its summary
// writes it.
QString accuracyText(double meanError) { return num((60.0 - meanError) / 6 * 10); }

// `slack`: ticks by which a tap may come later than pressed (a slowed
// build, such as one under sanitizers). On the real clock a key may reach
// the program in the tick after the one it was pressed in; with `exact`
// (the benchmark) every tap must be in its own tick.
KeyOutcome checkAnswerKey(Context& c, const QString& name, const TestRun& run, int error, int slack, bool exact) {
    const KeyOutcome o = outcome(run, error, exact ? 0 : 1 + slack);
    c.checks.check(name + QStringLiteral(".rows"), !run.onsets.empty(), QStringLiteral("%1 rows").arg(run.onsets.size()));
    c.checks.check(name + QStringLiteral(".taps_recorded"), o.tapped > 0 && run.keys.size() == run.presses.size(),
                   QStringLiteral("%1 rows tapped, %2 presses sent, %3 keys seen")
                       .arg(o.tapped).arg(run.presses.size()).arg(run.keys.size()));
    c.checks.check(name + QStringLiteral(".taps_at_written_time_plus_%1").arg(error), o.outside == 0,
                   QStringLiteral("%1 taps off: %2").arg(o.outside).arg(o.firstOutside));
    c.checks.figure(name + QStringLiteral(".taps_a_tick_late"), o.late);
    const TapAgreement a = tapAgreement(run);
    c.checks.check(name + QStringLiteral(".tap_ticks_as_pressed"), a.largestDifference <= (exact ? 0 : 1 + slack),
                   QStringLiteral("%1 of %2 exact, largest difference %3 ticks").arg(a.exact).arg(a.taps).arg(a.largestDifference));
    return o;
}

}  // namespace

void runScenario(Context& c) {
    Window1& w = c.session.window();
    Checks& k = c.checks;
    k.check(QStringLiteral("open.start_button_go"), w.BevelButton1->Icon() == res::go());
    k.check(QStringLiteral("open.results_disabled"), !w.BevelButton3->isEnabled());
    Session::pause(300);
    // A slowed build (sanitizers) may take a tick longer to see a key; the
    // program's accuracy setting then corrects taps by that many ticks
    // (the tolerance passes) and test 2 taps that much later, so the
    // expected results stay the same.
    const int slack = intArg(c.args, QStringLiteral("tolerance"), 0);
    Module1::skillcorrect = slack;
    // The benchmark's run: every key must reach the program in the tick it
    // was pressed in, and the texts are those of taps exactly as planned.
    const bool exact = c.args.contains(QStringLiteral("--exact"));

    // Test 1: play-through at 180 bpm, every note exactly in the middle of
    // its tick. The mode is chosen in the options window.
    c.session.chooseOptions({[](optionwin& o) { return o.RadioButton18; }});  // play right through
    k.check(QStringLiteral("options.play_through"), !w.listenplay);
    apply(c, Settings{});
    TestRun one = c.session.playTest(TapPlan{}, 20'000);
    const KeyOutcome o1 = checkAnswerKey(c, QStringLiteral("test1"), one, 0, slack, exact);
    int tapped = o1.tapped;
    k.check(QStringLiteral("test1.result_box_shown"), w.resultbox->isVisible());
    // Every tap in its tick: a perfect test. A key that reached the program
    // a tick late is a near-perfect hit, and the test is then nearly perfect.
    k.equal(QStringLiteral("test1.perfect"), w.perfect->text(), QStringLiteral("Perfect hits = %1").arg(o1.perfect));
    k.equal(QStringLiteral("test1.near"), w.close->text(), QStringLiteral("Near perfect hits %1").arg(o1.near));
    k.equal(QStringLiteral("test1.whoops"), w.whoops->text(), QStringLiteral("whoops a daisy %1").arg(o1.missed));
    k.check(QStringLiteral("test1.summary"), w.summary->text().startsWith(QStringLiteral("You played %1 notes").arg(tapped)),
            w.summary->text());
    k.equal(QStringLiteral("test1.summary2"), w.summary2->text(),
            o1.perfect == o1.tapped ? QStringLiteral("That couldn't have been more perfect!") : QStringLiteral("The was pretty close to perfect"));
    k.check(QStringLiteral("test1.totals"), Module1::totaltests == 1 && Module1::totalnotes == std::int64_t(one.onsets.size()),
            QStringLiteral("%1 tests, %2 notes").arg(Module1::totaltests).arg(Module1::totalnotes));
    k.equal(QStringLiteral("test1.tests_label"), w.ttestslabel->text(), QStringLiteral("Number of tests 1"));
    k.check(QStringLiteral("test1.data_file_13_lines"), dataFileLines() == 13, QStringLiteral("%1 lines").arg(dataFileLines()));
    k.check(QStringLiteral("test1.idle_again"),
            w.BevelButton1->Icon() == res::go() && w.BevelButton3->isEnabled() && w.Slider1->isEnabled());
    if (c.recorder) {
        const auto all = c.recorder->frames(0, c.recorder->frameCount());
        float peak = 0;
        for (float v : all) peak = std::max(peak, std::fabs(v));
        k.figure(QStringLiteral("scenario.recording_peak"), peak);
        if (c.sound) k.check(QStringLiteral("test1.sound_heard"), peak > 0.01f, QStringLiteral("peak %1").arg(peak));
    }

    // The results window and the replay of the taps.
    c.session.click(w.BevelButton3);
    resultswin* results = nullptr;
    k.check(QStringLiteral("results.opened"),
            Session::waitUntil([&] { return (results = resultswin::current()) && results->isVisible(); }, 3000));
    if (results) {
        Session::pause(200);
        c.session.click(results->BevelButton1);
        k.check(QStringLiteral("replay.started"), Session::waitUntil([&] { return w.replaytimer.Enabled(); }, 2000));
        k.check(QStringLiteral("replay.button_smallstop"), results->BevelButton1->Icon() == res::smallstop());
        k.check(QStringLiteral("replay.slider_off"), !w.Slider1->isEnabled());
        k.check(QStringLiteral("replay.ended"), Session::waitUntil([&] { return !w.replaytimer.Enabled(); }, 15'000));
        k.check(QStringLiteral("replay.button_play"), results->BevelButton1->Icon() == res::play());
        k.check(QStringLiteral("replay.slider_on"), w.Slider1->isEnabled());
        k.check(QStringLiteral("replay.sounded_every_tap"), w.lastnotesounded == tapped,
                QStringLiteral("%1 of %2").arg(w.lastnotesounded).arg(tapped));
        results->close();
        Session::waitUntil([&] { return resultswin::current() == nullptr; }, 2000);
        w.activateWindow();
        Session::waitUntil([&] { return QGuiApplication::focusWindow() == w.windowHandle(); }, 2000);
    }

    // Test 2: other options (listen and play, two beats a bar), every tap
    // two ticks late.
    c.session.chooseOptions({[](optionwin& o) { return o.RadioButton17; },    // listen, then play
                             [](optionwin& o) { return o.RadioButton9; }});   // two beats a bar
    k.check(QStringLiteral("options.listen_and_play_two_beats"), w.listenplay && w.beatsinbar == 2);
    Settings two;
    two.listenplay = true;
    two.beatsinbar = 2;
    apply(c, two);
    TapPlan late;
    late.errorTicks = 2 + slack;
    TestRun second = c.session.playTest(late, 25'000);
    const KeyOutcome o2 = checkAnswerKey(c, QStringLiteral("test2"), second, 2, slack, exact);
    tapped = o2.tapped;
    k.check(QStringLiteral("test2.every_note_tapped"), o2.missed == 0, QStringLiteral("%1 missed").arg(o2.missed));
    k.equal(QStringLiteral("test2.near"), w.close->text(), QStringLiteral("Near perfect hits %1").arg(o2.near));
    // Two ticks late on every note: accuracy (60 - 2) / 6 * 10 = 96.67 %; a
    // key that came a tick later still adds its tick to the mean error.
    k.equal(QStringLiteral("test2.summary"), w.summary->text(),
            QStringLiteral("You played %1 notes and were %2% accurate").arg(tapped).arg(accuracyText(o2.meanError)));
    // Above 96 % the player is very slightly behind, below it generally.
    k.equal(QStringLiteral("test2.summary2"), w.summary2->text(),
            (60.0 - o2.meanError) / 6 * 10 > 96 ? QStringLiteral("You are very slightly behind  the beat ")
                                                : QStringLiteral("You are generally behind the beat "));
    k.equal(QStringLiteral("test2.tests_label"), w.ttestslabel->text(), QStringLiteral("Number of tests 2"));
    k.check(QStringLiteral("test2.data_file_13_lines"), dataFileLines() == 13);
    const std::int64_t notes = Module1::totalnotes;

    // A test stopped half-way is neither scored nor saved.
    {
        QFile file(platform::dataFile(QStringLiteral("mydata.txt")));
        const QByteArray saved = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        file.close();
        c.session.click(w.BevelButton1);
        k.check(QStringLiteral("stop.test_running"),
                Session::waitUntil([&] { return w.Timer1.Enabled(); }, 4000) &&
                    Session::waitUntil([&] { return w.pagenumber >= 1; }, 6000));
        c.session.click(w.BevelButton1);
        k.check(QStringLiteral("stop.stopped"), Session::waitUntil([&] { return !w.Timer1.Enabled(); }, 2000));
        k.check(QStringLiteral("stop.idle_again"), w.BevelButton1->Icon() == res::go() && w.BevelButton3->isEnabled() &&
                                                      w.BevelButton2->isEnabled() && w.Slider1->isEnabled());
        k.check(QStringLiteral("stop.not_counted"), Module1::totaltests == 2 && Module1::totalnotes == notes);
        const QByteArray after = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        k.check(QStringLiteral("stop.nothing_saved"), !saved.isEmpty() && after == saved);
    }

    // A new run of the program finds the totals and the saved settings.
    QProcess restart;
    restart.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    restart.start(c.self, {QStringLiteral("restart"), QStringLiteral("--tests"), QStringLiteral("2"),
                           QStringLiteral("--notes"), QString::number(notes)});
    const bool finished = restart.waitForFinished(30'000);
    const QString out = QString::fromLocal8Bit(restart.readAllStandardOutput());
    std::fputs(qPrintable(out), stdout);
    k.check(QStringLiteral("restart.passed"), finished && restart.exitCode() == 0,
            QStringLiteral("exit %1").arg(restart.exitCode()));
}

void runRestartCheck(Context& c) {
    Window1& w = c.session.window();
    const int tests = intArg(c.args, QStringLiteral("tests"), 0);
    const int notes = intArg(c.args, QStringLiteral("notes"), 0);
    c.checks.equal(QStringLiteral("restart.tests_label"), w.ttestslabel->text(), QStringLiteral("Number of tests %1").arg(tests));
    c.checks.equal(QStringLiteral("restart.notes_label"), w.tnoteslabel->text(), QStringLiteral("Notes played %1").arg(notes));
    c.checks.check(QStringLiteral("restart.listen_and_play_kept"), w.listenplay);
    c.checks.check(QStringLiteral("restart.tempo_kept"), Module1::tickspeed == 20 && w.Slider1->value() == 20,
                   QStringLiteral("tickspeed %1, slider %2").arg(Module1::tickspeed).arg(w.Slider1->value()));
}

// ---- benchmarks --------------------------------------------------------------

void runTapBenchmark(Context& c) {
    Settings s;
    s.tickspeed = 20;  // 180 beats per minute
    s.stlevel = 4;     // four semiquavers on every beat but the fixed crotchets
    s.level = 4;
    s.bars = intArg(c.args, QStringLiteral("bars"), 16);
    apply(c, s);
    const int tests = intArg(c.args, QStringLiteral("tests"), 2);
    TapAgreement total;
    std::vector<double> toHandler, lateBy;
    for (int t = 0; t < tests; ++t) {
        TapPlan plan;
        plan.phaseMicros = -1;  // anywhere inside the tick
        TestRun run = c.session.playTest(plan, 60'000);
        const TapAgreement a = tapAgreement(run);
        total.taps += a.taps;
        total.exact += a.exact;
        total.later += a.later;
        total.earlier += a.earlier;
        total.largestDifference = std::max(total.largestDifference, a.largestDifference);
        for (const auto& p : pairs(run)) toHandler.push_back((p.key.handlerMicros - p.press.sentMicros) / 1000.0);
        // A tap read in a later tick than its press was stamped at least
        // from the press to the start of that tick after it.
        for (const auto& tap : tapTicks(run))
            if (tap.recorded > tickOf(tap.sentMicros))
                lateBy.push_back(double(tickStartMicros(tap.recorded) - tap.sentMicros) / 1000.0);
        Session::pause(500);
    }
    c.checks.figure(QStringLiteral("taps.count"), double(total.taps));
    c.checks.figure(QStringLiteral("taps.exact_share"), total.exactShare() * 100, QStringLiteral("%"));
    c.checks.figure(QStringLiteral("taps.largest_difference"), double(total.largestDifference), QStringLiteral("ticks"));
    c.checks.figure(QStringLiteral("taps.stamped_late"), double(total.later));
    c.checks.figure(QStringLiteral("taps.stamped_late_by_at_least_max"), summarize(lateBy).max, QStringLiteral("ms"));
    c.checks.figure(QStringLiteral("taps.recorded_a_tick_early"), double(total.earlier));
    const Summary h = summarize(toHandler);
    c.checks.figure(QStringLiteral("taps.press_to_handler_median"), h.median, QStringLiteral("ms"));
    c.checks.figure(QStringLiteral("taps.press_to_handler_max"), h.max, QStringLiteral("ms"));
    c.checks.check(QStringLiteral("taps.target"), total.taps > 0 && total.exactShare() >= 0.97 && total.largestDifference <= 1,
                   QStringLiteral("%1% exact, largest %2").arg(total.exactShare() * 100).arg(total.largestDifference));
}

namespace {
// With BEATLARK_ACCEPTANCE_DUMP=stem, keeps the recording, its stamps and
// the moments the benchmark looked at, for a closer look by hand.
void dumpRecording(Context& c, const QString& name, const std::vector<std::int64_t>& moments) {
    const QString stem = qEnvironmentVariable("BEATLARK_ACCEPTANCE_DUMP");
    if (stem.isEmpty() || !c.recorder) return;
    c.recorder->dump((stem + QLatin1Char('-') + name).toStdString());
    if (FILE* f = std::fopen(qPrintable(stem + QLatin1Char('-') + name + QStringLiteral(".moments")), "w")) {
        for (auto m : moments) std::fprintf(f, "%lld\n", (long long)m);
        std::fclose(f);
    }
}

// Click-to-click intervals of onsets (CLOCK_MONOTONIC microseconds), in ms;
// a click not found (NaN) gives no interval on either side.
struct Intervals {
    Summary summary;
    double largestDeviation = 0;  // from the nominal beat
};
Intervals intervals(const std::vector<double>& onsetMicros, double beatMs) {
    std::vector<double> v;
    Intervals out;
    for (std::size_t i = 1; i < onsetMicros.size(); ++i) {
        if (std::isnan(onsetMicros[i]) || std::isnan(onsetMicros[i - 1])) continue;
        v.push_back((onsetMicros[i] - onsetMicros[i - 1]) / 1000.0);
        out.largestDeviation = std::max(out.largestDeviation, std::fabs(v.back() - beatMs));
    }
    out.summary = summarize(v);
    return out;
}

// CPU time (user + system) of this process and of the sound server
// (BEATLARK_PULSE_PID) or another process, over the meter's life.
class CpuMeter {
public:
    explicit CpuMeter(qint64 pid = 0) : pid_(pid), server_(qEnvironmentVariableIntValue("BEATLARK_PULSE_PID")) {
        start_ = monoMicros();
        self_ = seconds(pid_);
        serverStart_ = seconds(server_);
    }
    void report(Checks& checks, const QString& name) const {
        const double wall = double(monoMicros() - start_) / 1e6;
        checks.figure(name + (pid_ ? QStringLiteral(".cpu_program") : QStringLiteral(".cpu_this_process")),
                      100 * (seconds(pid_) - self_) / wall, QStringLiteral("%"));
        if (server_ > 0)
            checks.figure(name + QStringLiteral(".cpu_sound_server"), 100 * (seconds(server_) - serverStart_) / wall,
                          QStringLiteral("%"));
    }

private:
    // utime + stime of /proc/<pid>/stat (0: this process).
    static double seconds(qint64 pid) {
        QFile f(pid > 0 ? QStringLiteral("/proc/%1/stat").arg(pid) : QStringLiteral("/proc/self/stat"));
        if (pid < 0 || !f.open(QIODevice::ReadOnly)) return 0;
        const QByteArray s = f.readAll();
        const QList<QByteArray> fields = s.mid(s.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 13) return 0;
        return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
    }
    qint64 pid_;
    qint64 server_;
    std::int64_t start_ = 0;
    double self_ = 0, serverStart_ = 0;
};

// Dropouts in a recording: runs of 10 or more exact zeros with sound on
// both sides within 200 frames.
std::size_t dropoutCount(const std::vector<float>& samples) { return dropouts(samples, 10, 0.02f, 200).size(); }

// Dropouts in the recording from the given moment on.
std::size_t dropoutsSince(Context& c, const FrameClock& clock, std::int64_t micros) {
    const double from = std::max(0.0, clock.frameAt(double(micros)));
    return dropoutCount(c.recorder->frames(std::size_t(from), c.recorder->frameCount()));
}

// The program's two streams, each recorded apart (StreamRecorder) from the
// moment they are open: the clicks' stream and the synthesizer's (tap
// sounds, listening notes, replay). Found by name among this process's sink
// inputs (pactl).
class StreamRecordings {
public:
    explicit StreamRecordings(Context& c) {
        audio::output().wake();
        auto* engine = dynamic_cast<audio::SynthEngine*>(&audio::output());
        Session::waitUntil([&] { return engine && engine->streaming(); }, 3000);
        opens_ = engine ? engine->opens() : 0;
        const QString monitor = qEnvironmentVariable("BEATLARK_MONITOR");
        QProcess pactl;
        pactl.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("sink-inputs")});
        pactl.waitForFinished(5000);
        int index = -1;
        bool ours = false;
        QString name;
        const auto take = [&] {
            if (index < 0 || !ours) return;
            StreamRecorder*& slot = name == QLatin1String("Beatlark clicks") ? clicks_ : name == QLatin1String("Beatlark") ? synth_ : other_;
            if (slot) return;
            slot = new StreamRecorder;
            if (!slot->start(monitor.toStdString(), index)) c.checks.note(QString::fromStdString(slot->error()));
        };
        const QString pid = QString::number(getpid());
        for (const QString& raw : QString::fromLocal8Bit(pactl.readAllStandardOutput()).split(QLatin1Char('\n'))) {
            const QString line = raw.trimmed();
            if (line.startsWith(QLatin1String("Sink Input #"))) {
                take();
                index = line.mid(12).toInt(), ours = false, name.clear();
            } else if (line.startsWith(QLatin1String("media.name = "))) {
                name = line.mid(13).remove(QLatin1Char('"'));
            } else if (line.startsWith(QLatin1String("application.process.id = "))) {
                ours = line.mid(25).remove(QLatin1Char('"')) == pid;
            }
        }
        take();
        delete other_;
        other_ = nullptr;
        c.checks.check(QStringLiteral("streams.recorded_apart"), clicks_ && synth_,
                       QStringLiteral("clicks' stream %1, synthesizer's %2")
                           .arg(clicks_ ? QStringLiteral("found") : QStringLiteral("not found"),
                                synth_ ? QStringLiteral("found") : QStringLiteral("not found")));
    }
    ~StreamRecordings() {
        delete clicks_;
        delete synth_;
    }
    StreamRecordings(const StreamRecordings&) = delete;
    StreamRecordings& operator=(const StreamRecordings&) = delete;

    // Stops recording and prints each stream's dropouts and seconds
    // recorded, and whether the streams were opened again meanwhile (their
    // recordings then end at the reopening).
    void report(Checks& checks, const QString& name) {
        const auto one = [&](StreamRecorder* r, const QString& stream) {
            if (!r) return;
            r->stop();
            const auto samples = r->frames();
            checks.figure(name + QStringLiteral(".%1_stream_dropouts").arg(stream), double(dropoutCount(samples)));
            checks.figure(name + QStringLiteral(".%1_stream_recorded").arg(stream),
                          double(samples.size()) / MonitorRecorder::kRate, QStringLiteral("s"));
            float peak = 0;
            for (float v : samples) peak = std::max(peak, std::fabs(v));
            checks.figure(name + QStringLiteral(".%1_stream_peak").arg(stream), peak);
        };
        one(clicks_, QStringLiteral("click"));
        one(synth_, QStringLiteral("tap"));
        if (auto* engine = dynamic_cast<audio::SynthEngine*>(&audio::output()))
            checks.figure(name + QStringLiteral(".streams_reopened"), double(engine->opens() - opens_));
    }

private:
    StreamRecorder* clicks_ = nullptr;
    StreamRecorder* synth_ = nullptr;
    StreamRecorder* other_ = nullptr;
    int opens_ = 0;
};

// What the sound engine counted since the start: sounds started after their
// moment, events dropped, events too old to play.
void reportEngine(Checks& checks, const QString& name) {
    if (auto* engine = dynamic_cast<audio::SynthEngine*>(&audio::output())) {
        checks.figure(name + QStringLiteral(".engine_late_starts"), double(engine->lateStarts()));
        checks.figure(name + QStringLiteral(".engine_dropped_events"), double(engine->droppedEvents()));
        checks.figure(name + QStringLiteral(".engine_stale_events"), double(engine->staleEvents()));
    }
}

// The onset nearest after `micros` (within the window), in CLOCK_MONOTONIC
// microseconds; NaN when none.
double onsetAfter(MonitorRecorder& rec, const FrameClock& clock, double micros, double beforeMs, double windowMs,
                  float factor, float minLevel) {
    const double from = clock.frameAt(micros - beforeMs * 1000);
    const double to = clock.frameAt(micros + windowMs * 1000);
    if (from < 2000) return std::nan("");
    const std::size_t noise = MonitorRecorder::kRate / 50;  // 20 ms
    const auto samples = rec.frames(std::size_t(from) - noise, std::size_t(to));
    const auto hit = firstRise(samples, noise, samples.size(), noise, factor, minLevel);
    if (!hit) return std::nan("");
    return clock.at(double(std::size_t(from) - noise + *hit));
}

// True when the program's sound is on and recorded; otherwise says so.
bool soundRecorded(Context& c, const QString& benchmark) {
    if (c.recorder && c.sound) return true;
    c.checks.note(benchmark + QStringLiteral(" benchmark needs sound; skipped"));
    return false;
}

// The clicks' test of the metronome and dropout benchmarks: play-through
// at the tempo (`--tempo` ticks a beat, default 20: 180 bpm) and length
// (`--bars`, default 16) asked for; then the stream settles.
void setUpClickTest(Context& c) {
    Settings s;
    s.tickspeed = intArg(c.args, QStringLiteral("tempo"), 20);
    s.bars = intArg(c.args, QStringLiteral("bars"), 16);
    apply(c, s);
    Session::pause(1500);
}
}  // namespace

void runMetronomeBenchmark(Context& c) {
    if (!soundRecorded(c, QStringLiteral("metronome"))) return;
    setUpClickTest(c);
    TapPlan none;
    none.tap = false;
    StreamRecordings streams(c);
    const CpuMeter cpu;
    TestRun run = c.session.playTest(none, 120'000);
    const std::int64_t endMicros = monoMicros();
    cpu.report(c.checks, QStringLiteral("metronome"));
    Session::pause(300);  // the last click reaches the recording
    streams.report(c.checks, QStringLiteral("metronome"));
    const FrameClock clock = c.recorder->clock();
    // Every click is handed to the sound engine ahead of its beat's tick, to
    // be heard as that tick begins. The count-in's first is handed over when
    // the test is armed, before the pause that precedes it, the later ones
    // by the test's look-ahead as it runs: those are what the figures
    // measure, the first is reported apart.
    std::vector<double> lateness, onsets;
    int missing = 0;
    const double first = onsetAfter(*c.recorder, clock, double(run.countInMicros), 3, 60, 4.0f, 0.01f);
    c.checks.figure(QStringLiteral("metronome.first_click_after_its_tick_began"), (first - double(run.countInMicros)) / 1000,
                    QStringLiteral("ms"));
    for (std::int64_t beat = 1;; ++beat) {
        const double due = double(tickStartMicros(run.countInTick + beat * run.beatTicks));
        if (due > double(endMicros) - 50'000) break;
        const double onset = onsetAfter(*c.recorder, clock, due, 3, 60, 4.0f, 0.01f);
        onsets.push_back(onset);
        if (std::isnan(onset)) ++missing;
        else lateness.push_back((onset - due) / 1000.0);
    }
    {
        std::vector<std::int64_t> beats;
        for (std::int64_t beat = 0; beat < 80; ++beat) beats.push_back(tickStartMicros(run.countInTick + beat * run.beatTicks));
        dumpRecording(c, QStringLiteral("metronome"), beats);
    }
    const Summary l = summarize(lateness);
    c.checks.figure(QStringLiteral("metronome.clicks"), double(l.count));
    c.checks.figure(QStringLiteral("metronome.clicks_not_found"), missing);
    c.checks.figure(QStringLiteral("metronome.lateness_mean"), l.mean, QStringLiteral("ms"));
    c.checks.figure(QStringLiteral("metronome.lateness_stddev"), l.stddev, QStringLiteral("ms"));
    c.checks.figure(QStringLiteral("metronome.lateness_min"), l.min, QStringLiteral("ms"));
    c.checks.figure(QStringLiteral("metronome.lateness_max"), l.max, QStringLiteral("ms"));
    c.checks.figure(QStringLiteral("metronome.drift_per_bar"), l.slopePerItem * 4, QStringLiteral("ms"));
    c.checks.figure(QStringLiteral("metronome.dropouts_inside_clicks"), double(dropoutsSince(c, clock, run.countInMicros)));
    c.checks.figure(QStringLiteral("recorder.sink_rate"), 1e6 / clock.microsPerFrame, QStringLiteral("Hz"));
    c.checks.figure(QStringLiteral("recorder.fit_residual_max"), clock.largestResidualMicros / 1000, QStringLiteral("ms"));
    reportEngine(c.checks, QStringLiteral("metronome"));
    // From click to click: every interval against the beat's nominal length.
    const double beatMs = double(run.beatTicks) * 1000.0 / 60.0;
    const Intervals iv = intervals(onsets, beatMs);
    c.checks.figure(QStringLiteral("metronome.beat"), beatMs, QStringLiteral("ms"));
    c.checks.figure(QStringLiteral("metronome.interval_stddev"), iv.summary.stddev, QStringLiteral("ms"));
    c.checks.figure(QStringLiteral("metronome.interval_largest_deviation"), iv.largestDeviation, QStringLiteral("ms"));
    // Heard as its tick begins: on average within 2 ms of the tick's start,
    // every click within 3 ms, none before it; steady from click to click.
    c.checks.check(QStringLiteral("metronome.target"),
                   l.count > 0 && missing == 0 && l.mean >= 0 && l.mean <= 2 && l.min >= 0 && l.max <= 3 &&
                       iv.summary.stddev <= 0.1 && iv.largestDeviation <= 0.5,
                   QStringLiteral("lateness mean %1 ms (%2 to %3), interval sd %4 ms, largest deviation %5 ms, %6 not found")
                       .arg(l.mean).arg(l.min).arg(l.max).arg(iv.summary.stddev).arg(iv.largestDeviation).arg(missing));
}

void runDropoutBenchmark(Context& c) {
    if (!soundRecorded(c, QStringLiteral("dropout"))) return;
    setUpClickTest(c);
    TapPlan every;
    every.everyMicros = std::int64_t(intArg(c.args, QStringLiteral("tap-every"), 60)) * 1000;
    StreamRecordings streams(c);
    TestRun run = c.session.playTest(every, 120'000);
    Session::pause(300);
    streams.report(c.checks, QStringLiteral("dropouts"));
    c.checks.figure(QStringLiteral("dropouts.taps"), double(run.presses.size()));
    c.checks.figure(QStringLiteral("dropouts.mixed_recording"), double(dropoutsSince(c, c.recorder->clock(), run.countInMicros)));
    reportEngine(c.checks, QStringLiteral("dropouts"));
}

namespace {
// The clicks of a running test as the player hears them: found in the
// recording as soon as each one's stretch has been recorded.
class HeardClicks {
public:
    explicit HeardClicks(MonitorRecorder& recorder) : recorder_(recorder) {}
    // Looks for the clicks recorded since the last look (the count-in's
    // first is left out, as in the metronome figures).
    void update(const TestRun& run) {
        if (run.beatTicks <= 0) return;
        const FrameClock clock = recorder_.clock();
        for (;; ++next_) {
            const double due = double(tickStartMicros(run.countInTick + next_ * run.beatTicks));
            if (clock.frameAt(due + 60'000) >= double(recorder_.frameCount())) return;
            const double onset = onsetAfter(recorder_, clock, due, 3, 60, 4.0f, 0.01f);
            lateness_.push_back(std::isnan(onset) ? onset : onset - due);
        }
    }
    // When the click of `tick` is heard, from the clicks heard so far: the
    // beat grid is regular, so its tick's start plus the median lateness of
    // the last four heard; negative until two have been heard.
    std::int64_t heardAt(std::int64_t tick) const {
        std::vector<double> recent;
        for (auto it = lateness_.rbegin(); it != lateness_.rend() && recent.size() < 4; ++it)
            if (!std::isnan(*it)) recent.push_back(*it);
        if (recent.size() < 2) return -1;
        return tickStartMicros(tick) + std::int64_t(std::lround(summarize(recent).median));
    }
    const std::vector<double>& lateness() const { return lateness_; }

private:
    MonitorRecorder& recorder_;
    std::int64_t next_ = 1;
    std::vector<double> lateness_;  // microseconds; NaN: not found
};
}  // namespace

void runPlayerBenchmark(Context& c) {
    if (!soundRecorded(c, QStringLiteral("player"))) return;
    Window1& w = c.session.window();
    c.session.chooseOptions({[](optionwin& o) { return o.RadioButton18; }});  // play right through
    Settings s;
    s.tickspeed = 60;  // 60 beats a minute
    s.stlevel = 0;
    s.level = 2;
    s.bars = intArg(c.args, QStringLiteral("bars"), 4);
    apply(c, s);
    Module1::skillcorrect = 0;  // accuracy "Most accurate"
    // A woodblock dies away within a beat: the tap's sound does not hide
    // the next click from the detector.
    w.NotePlayer1.setInstrument(116);
    const std::int64_t after = intArg(c.args, QStringLiteral("after"), 1000);
    const int tests = intArg(c.args, QStringLiteral("tests"), 3);
    int notes = 0, perfect = 0, shownPerfect = 0, missed = 0;
    std::vector<double> heard;
    for (int t = 0; t < tests; ++t) {
        Session::pause(1500);
        HeardClicks clicks(*c.recorder);
        TapPlan player;
        // A note is pressed `after` microseconds after its click is heard,
        // worked out once the note is less than a beat away, from the
        // clicks heard until then.
        player.dueOf = [&](const TestRun& run, std::int64_t tick) -> std::int64_t {
            if (tickStartMicros(tick) - monoMicros() > tickStartMicros(run.beatTicks) - tickStartMicros(0)) return -1;
            clicks.update(run);
            const std::int64_t at = clicks.heardAt(tick);
            return at < 0 ? -1 : at + after;
        };
        TestRun run = c.session.playTest(player, 60'000);
        const KeyOutcome o = outcome(run, 0, 0);
        notes += int(run.onsets.size());
        perfect += o.perfect;
        missed += o.missed;
        const QString text = w.perfect->text();
        shownPerfect += text.mid(text.lastIndexOf(QLatin1Char(' ')) + 1).toInt();
        c.checks.equal(QStringLiteral("player.test%1_result_box").arg(t + 1), text,
                       QStringLiteral("Perfect hits = %1").arg(o.perfect));
        clicks.update(run);
        for (double v : clicks.lateness())
            if (!std::isnan(v)) heard.push_back(v / 1000.0);
    }
    w.NotePlayer1.setInstrument(1);
    const Summary h = summarize(heard);
    const double share = notes ? 100.0 * perfect / notes : 0;
    c.checks.figure(QStringLiteral("player.notes"), notes);
    c.checks.figure(QStringLiteral("player.perfect"), perfect);
    c.checks.figure(QStringLiteral("player.perfect_shown"), shownPerfect);
    c.checks.figure(QStringLiteral("player.missed"), missed);
    c.checks.figure(QStringLiteral("player.perfect_share"), share, QStringLiteral("%"));
    c.checks.figure(QStringLiteral("player.click_heard_after_tick_mean"), h.mean, QStringLiteral("ms"));
    c.checks.figure(QStringLiteral("player.click_heard_after_tick_max"), h.max, QStringLiteral("ms"));
    c.checks.check(QStringLiteral("player.target"), notes > 0 && share >= 95,
                   QStringLiteral("%1 of %2 notes perfect").arg(perfect).arg(notes));
}

void runGtickBenchmark(Context& c) {
    if (!c.recorder) {
        c.checks.note(QStringLiteral("gtick benchmark needs the recorder; skipped"));
        return;
    }
    if (QStandardPaths::findExecutable(QStringLiteral("gtick")).isEmpty()) {
        c.checks.note(QStringLiteral("gtick is not installed (apt-get install gtick); skipped"));
        return;
    }
    const int bpm = intArg(c.args, QStringLiteral("bpm"), 180);
    const int seconds = intArg(c.args, QStringLiteral("seconds"), 20);
    // Its settings file: the speed, PulseAudio, every beat the same click.
    QTemporaryDir home;
    QFile rc(home.filePath(QStringLiteral(".gtickrc")));
    if (!rc.open(QIODevice::WriteOnly)) return;
    rc.write(QStringLiteral("SampleFilename = <default>\nSoundDevice = <pulseaudio>\nSpeed = %1\nVolume = 100\n"
                            "Meter = 1\nAccents = 1\nVisualTick = 0\nMinBPM = 30\nMaxBPM = 250\n")
                 .arg(bpm).toUtf8());
    rc.close();
    c.session.window().hide();  // gtick's window opens where ours was
    QProcess gtick;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    gtick.setProcessEnvironment(env);
    gtick.start(QStringLiteral("gtick"), {});
    Session::pause(2000);
    c.session.keys()->click(212, 253);  // its start button, the window being at the screen's corner
    Session::pause(1000);               // its stream settles
    const std::int64_t from = monoMicros();
    const CpuMeter cpu(gtick.processId());
    Session::pause(seconds * 1000);
    cpu.report(c.checks, QStringLiteral("gtick"));
    const std::int64_t to = monoMicros();
    gtick.terminate();
    gtick.waitForFinished(3000);
    c.session.window().show();
    const FrameClock clock = c.recorder->clock();
    const std::size_t a = std::size_t(std::max(0.0, clock.frameAt(double(from))));
    const std::size_t b = std::size_t(std::max(0.0, clock.frameAt(double(to))));
    const auto samples = c.recorder->frames(a, b);
    const double beatMs = 60'000.0 / bpm;
    std::vector<double> onsets;
    for (std::size_t f : audio::onsets(samples, 0.01f, std::size_t(beatMs * MonitorRecorder::kRate / 2000)))
        onsets.push_back(clock.at(double(a + f)));
    const Intervals iv = intervals(onsets, beatMs);
    c.checks.figure(QStringLiteral("gtick.clicks"), double(onsets.size()));
    c.checks.figure(QStringLiteral("gtick.beat"), beatMs, QStringLiteral("ms"));
    c.checks.figure(QStringLiteral("gtick.interval_stddev"), iv.summary.stddev, QStringLiteral("ms"));
    c.checks.figure(QStringLiteral("gtick.interval_largest_deviation"), iv.largestDeviation, QStringLiteral("ms"));
    c.checks.figure(QStringLiteral("gtick.dropouts_inside_clicks"), double(dropoutCount(samples)));
    c.checks.check(QStringLiteral("gtick.clicks_found"), onsets.size() > 2,
                   QStringLiteral("%1 clicks in %2 s").arg(onsets.size()).arg(seconds));
}

void runTapToSoundBenchmark(Context& c) {
    if (!soundRecorded(c, QStringLiteral("tap-to-sound"))) return;
    Window1& w = c.session.window();
    Settings s;
    s.tickspeed = 60;  // one beat a second: taps half a beat off stand clear of the clicks
    s.stlevel = 0;
    s.level = 0;  // crotchets only
    s.bars = intArg(c.args, QStringLiteral("bars"), 6);
    apply(c, s);
    // A woodblock dies away within a beat, so every tap starts from silence and
    // its first sound stands clear (a piano still rings from the tap before).
    const int instrument = intArg(c.args, QStringLiteral("instrument"), 116);
    w.NotePlayer1.setInstrument(instrument);
    Session::pause(1500);
    TapPlan offbeat;
    offbeat.errorTicks = 30;
    offbeat.phaseMicros = -1;
    TestRun run = c.session.playTest(offbeat, 60'000);
    Session::pause(300);
    const FrameClock clock = c.recorder->clock();
    std::vector<double> toSound, handlerToSound;
    int missing = 0;
    for (const auto& p : pairs(run)) {
        if (p.key.row < 0) continue;
        const double onset = onsetAfter(*c.recorder, clock, double(p.press.sentMicros), 2, 80, 4.0f, 0.005f);
        if (std::isnan(onset)) {
            ++missing;
            continue;
        }
        toSound.push_back((onset - p.press.sentMicros) / 1000.0);
        handlerToSound.push_back((onset - p.key.handlerMicros) / 1000.0);
    }
    {
        std::vector<std::int64_t> moments;
        for (const auto& p : pairs(run)) moments.push_back(p.press.sentMicros);
        dumpRecording(c, QStringLiteral("sound"), moments);
    }
    const Summary t = summarize(toSound);
    const Summary h = summarize(handlerToSound);
    c.checks.figure(QStringLiteral("sound.dropouts_inside_sounds"), double(dropoutsSince(c, clock, run.countInMicros)));
    c.checks.figure(QStringLiteral("sound.instrument"), instrument);
    c.checks.figure(QStringLiteral("sound.taps"), double(t.count));
    c.checks.figure(QStringLiteral("sound.taps_not_found"), missing);
    c.checks.figure(QStringLiteral("sound.press_to_sound_median"), t.median, QStringLiteral("ms"));
    c.checks.figure(QStringLiteral("sound.press_to_sound_min"), t.min, QStringLiteral("ms"));
    c.checks.figure(QStringLiteral("sound.press_to_sound_p95"), t.p95, QStringLiteral("ms"));
    c.checks.figure(QStringLiteral("sound.press_to_sound_max"), t.max, QStringLiteral("ms"));
    c.checks.figure(QStringLiteral("sound.handler_to_sound_median"), h.median, QStringLiteral("ms"));
    reportEngine(c.checks, QStringLiteral("sound"));
    c.checks.check(QStringLiteral("sound.target"), t.count > 0 && t.median <= 7 && t.p95 <= 10,
                   QStringLiteral("median %1 ms, 95th percentile %2 ms, largest %3 ms").arg(t.median).arg(t.p95).arg(t.max));
    w.NotePlayer1.setInstrument(1);
}

}  // namespace acceptance
