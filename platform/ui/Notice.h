#pragma once
// A message for the player that does not stop the program: a box with an
// OK button over a window, opened once the running handler has returned.
#include <QString>
#include <QWidget>

namespace ui {

// Opens the box over `parent` (when it still exists) after the current
// handler; returns at once, also on the test clock. The box goes away when
// the player closes it; until then it keeps `parent` from taking input.
void postNotice(QWidget* parent, const QString& text);

}  // namespace ui
