#pragma once
// SIGTERM (a desktop's logout, `kill`) and SIGINT (Ctrl+C in a terminal)
// end the program the way closing its main window does.
class QWidget;

namespace beatlark {

// Installs handlers for SIGTERM and SIGINT that close `window` from the
// event loop. Call once, after the window exists; the window must outlive
// the event loop. False when the handlers could not be installed.
bool closeOnQuitSignals(QWidget& window);

}  // namespace beatlark
