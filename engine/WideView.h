#pragma once
// The help button's hidden chord: with Shift, Control and Alt held, the
// click toggles the main window between its normal and its wide view.
#include <Qt>
#include <functional>

namespace mainwindow {

// Whether one modifier key is held at this moment. Tests replace it; the
// program asks the window system.
using KeyHeld = std::function<bool(Qt::KeyboardModifier)>;
KeyHeld& keyHeldQuery();

// Shift first; Control only when Shift is held; Alt only when both are.
bool wideViewChordHeld(const KeyHeld& held);

// 1170 becomes 960, any other width 1170.
int toggledWidth(int currentWidth);

}  // namespace mainwindow
