#pragma once
// What the harness runs: the short end-to-end scenario, the restart check
// that follows it, and the benchmarks.
#include <QStringList>

namespace acceptance {

class Checks;
class Session;
class MonitorRecorder;

struct Context {
    Checks& checks;
    Session& session;
    MonitorRecorder* recorder;  // null without sound
    bool sound = false;         // the program's sound stream is open
    QStringList args;           // the rest of the command line
    QString self;               // this program, for the restart
};

void runScenario(Context& c);
void runRestartCheck(Context& c);
void runTapBenchmark(Context& c);
void runMetronomeBenchmark(Context& c);
void runTapToSoundBenchmark(Context& c);
// Dropouts of each of the program's streams in a test tapped at a fixed rate.
void runDropoutBenchmark(Context& c);
// A player pressing with every click heard: how many notes score perfect.
void runPlayerBenchmark(Context& c);
// gtick, Debian's desktop metronome, on the same null sink: its click
// intervals, dropouts and CPU, measured as the metronome benchmark measures ours.
void runGtickBenchmark(Context& c);

// The value after `--name` in args, or the fallback.
int intArg(const QStringList& args, const QString& name, int fallback);

}  // namespace acceptance
