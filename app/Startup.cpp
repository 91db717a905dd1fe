#include "app/Startup.h"

#include <QApplication>
#include <cstdio>
#include <exception>

#include "app/Beatlark.h"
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
}  // namespace

int run(int argc, char** argv) {
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    Application qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Beatlark"));
    QApplication::setOrganizationName(QStringLiteral("Beatlark"));
    QApplication::setQuitOnLastWindowClosed(false);

    res::installFonts();
    App().Event_Open();
    Window1 window;
    closeOnQuitSignals(window);
    window.show();
    // Paint the window first, then bring up the sound for the whole run
    // (silent, with one line on stderr, when no SoundFont or audio device
    // can be had), and give it the instrument the window has chosen.
    QCoreApplication::processEvents();
    auto audioEngine = audio::startDefaultOutput();
    window.NotePlayer1.setInstrument(window.NotePlayer1.Instrument());
    return qapp.exec();
}

}  // namespace beatlark
