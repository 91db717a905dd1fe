// beatlark-acceptance: the whole program as a player uses it, on the real
// clock, under an X server, with XTest key presses and (when a PulseAudio
// server is reachable) its sound recorded from the null sink's monitor.
//
//   beatlark-acceptance scenario | restart | bench-taps | bench-metronome | bench-sound | bench-gtick |
//                       bench-dropouts | bench-player | bench
//
// Prints CHECK, FIGURE and NOTE lines; exits 1 when a check failed, 77 when
// there is no X display to run on. Run it through run-headless.sh, which
// brings up private X and PulseAudio servers.
#include <QApplication>
#include <cstdio>

#include "KeySender.h"
#include "MonitorRecorder.h"
#include "Scenarios.h"
#include "Session.h"
#include "app/Beatlark.h"
#include "engine/Window1.h"
#include "platform/audio/SynthEngine.h"
#include "resources/Resources.h"

int main(int argc, char** argv) {
    using namespace acceptance;
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s scenario|restart|bench-taps|bench-metronome|bench-sound|bench-gtick|bench-dropouts|bench-player|bench\n", argv[0]);
        return 2;
    }
    const QString mode = QString::fromLocal8Bit(argv[1]);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::printf("NOTE no X display\n");
        return 77;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");

    // Record before the program opens its stream: a fresh null sink holds
    // its first stream back for about 2 s unless something records.
    std::unique_ptr<MonitorRecorder> recorder;
    if (!qEnvironmentVariableIsEmpty("PULSE_SERVER")) {
        recorder = std::make_unique<MonitorRecorder>();
        if (!recorder->start(qEnvironmentVariable("BEATLARK_MONITOR").toStdString())) {
            std::printf("NOTE no recording: %s\n", recorder->error().c_str());
            recorder.reset();
        }
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Beatlark"));
    QApplication::setOrganizationName(QStringLiteral("Beatlark"));
    QApplication::setQuitOnLastWindowClosed(false);

    // The program's own start-up, as app/Startup.cpp does it.
    res::installFonts();
    auto engine = audio::startDefaultOutput();
    App().Event_Open();

    Checks checks;
    KeySender keys;
    if (!keys.start()) {
        std::printf("NOTE no XTest: %s\n", keys.error().c_str());
        return 77;
    }
    Session session(checks, &keys, recorder.get());
    if (!session.open()) return 1;

    Context c{checks, session, recorder.get(), engine && engine->streaming() && recorder != nullptr, {}, {}};
    for (int i = 2; i < argc; ++i) c.args << QString::fromLocal8Bit(argv[i]);
    c.self = QString::fromLocal8Bit(argv[0]);
    checks.note(QStringLiteral("sound %1 (backend \"%2\", recorder %3)")
                    .arg(c.sound ? QStringLiteral("on") : QStringLiteral("off"),
                         QString::fromStdString(engine ? engine->backend() : std::string()),
                         recorder ? QStringLiteral("on") : QStringLiteral("off")));

    if (mode == QLatin1String("scenario")) runScenario(c);
    else if (mode == QLatin1String("restart")) runRestartCheck(c);
    else if (mode == QLatin1String("bench-taps")) runTapBenchmark(c);
    else if (mode == QLatin1String("bench-metronome")) runMetronomeBenchmark(c);
    else if (mode == QLatin1String("bench-sound")) runTapToSoundBenchmark(c);
    else if (mode == QLatin1String("bench-gtick")) runGtickBenchmark(c);
    else if (mode == QLatin1String("bench-dropouts")) runDropoutBenchmark(c);
    else if (mode == QLatin1String("bench-player")) runPlayerBenchmark(c);
    else if (mode == QLatin1String("bench")) {
        runMetronomeBenchmark(c);
        runTapToSoundBenchmark(c);
        runTapBenchmark(c);
    } else {
        std::fprintf(stderr, "unknown mode %s\n", argv[1]);
        return 2;
    }
    std::printf("DONE %d failed\n", checks.failures());
    std::fflush(stdout);
    return checks.failures() ? 1 : 0;
}
