#include "app/Startup.h"

#include <QApplication>
#include <QMessageBox>
#include <QEvent>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "app/Beatlark.h"
#include "app/DataFolderLock.h"
#include "app/QuitSignals.h"
#include "engine/Window1.h"
#include "platform/Failure.h"
#include "platform/audio/SynthEngine.h"
#include "resources/Resources.h"

namespace beatlark {
namespace {
// Every event reaches its handler through here, so a failure that escapes a
// handler ends that handler and nothing else.
class Application final : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "beatlark: unhandled failure in an event handler: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "beatlark: unhandled failure in an event handler\n");
        }
        return false;
    }
};
// With BEATLARK_STARTUP_TIMES set, each step of the start-up prints the
// moment it ended on standard error (CLOCK_MONOTONIC, microseconds), so a
// benchmark can tell where the time to the first painted window goes.
void stamp(const char* step) {
    static const bool wanted = std::getenv("BEATLARK_STARTUP_TIMES") != nullptr;
    if (!wanted) return;
    using namespace std::chrono;
    std::fprintf(stderr, "startup %s %lld\n", step,
                 (long long)duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

class FirstPaint final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            stamp("painting");
            watched->removeEventFilter(this);
        }
        return false;
    }
};

}  // namespace

int run(int argc, char** argv) {
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    stamp("main");
    Application qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Beatlark"));
    QApplication::setOrganizationName(QStringLiteral("Beatlark"));
    QApplication::setQuitOnLastWindowClosed(false);

    const DataFolderClaim claim = claimDataFolder();
    if (claim.runningElsewhere) {
        std::fprintf(stderr, "beatlark: %s\n", kAlreadyRunningText);
        QMessageBox::information(nullptr, QApplication::applicationName(), QString::fromLatin1(kAlreadyRunningText));
        return 1;
    }

    stamp("toolkit");
    res::installFonts();
    stamp("fonts");
    App().Event_Open();
    Window1 window;
    stamp("window");
    closeOnQuitSignals(window);
    FirstPaint firstPaint;
    window.installEventFilter(&firstPaint);
    window.show();
    // Paint the window first, then bring up the sound for the whole run
    // (silent, with one line on stderr, when no SoundFont or audio device
    // can be had), and give it the instrument the window has chosen.
    QCoreApplication::processEvents();
    stamp("painted");
    auto audioEngine = audio::startDefaultOutput();
    window.NotePlayer1.setInstrument(window.NotePlayer1.Instrument());
    stamp("sound");
    return qapp.exec();
}

}  // namespace beatlark
