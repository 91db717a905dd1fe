#include "engine/WideView.h"

#include <QGuiApplication>

#include "engine/WindowFrame.h"

namespace mainwindow {
namespace {

// The state of the keys now, not the one recorded with the click.
bool askWindowSystem(Qt::KeyboardModifier key) {
    return QGuiApplication::queryKeyboardModifiers().testFlag(key);
}

// Qt calls the Command key Control on macOS; the chord means the key
// labelled Control there too.
constexpr Qt::KeyboardModifier kControlKey =
#ifdef Q_OS_MACOS
    Qt::MetaModifier;
#else
    Qt::ControlModifier;
#endif

}  // namespace

KeyHeld& keyHeldQuery() {
    static KeyHeld query = askWindowSystem;
    return query;
}

bool wideViewChordHeld(const KeyHeld& held) {
    return held(Qt::ShiftModifier) && held(kControlKey) && held(Qt::AltModifier);
}

int toggledWidth(int currentWidth) { return currentWidth == kWideWidth ? kNormalWidth : kWideWidth; }

}  // namespace mainwindow
