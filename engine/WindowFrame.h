#pragma once
// The main window's frame: the menu bar above a content area of the form's
// size, which holds every control at its form position. The content area's
// width is the window's width: 960 in the normal view, 1170 in the wide
// view that uncovers the answer key.
class QWidget;
class Window1;

namespace mainwindow {

inline constexpr int kNormalWidth = 960;
inline constexpr int kWideWidth = 1170;
inline constexpr int kFormHeight = 625;

// Builds the frame (menu bar, white content area, fixed size, no title).
void buildFrame(Window1& window);
// The content area the controls are placed in.
QWidget* formArea(Window1& window);
// The program's own width change; the player still cannot resize.
void setViewWidth(Window1& window, int width);

}  // namespace mainwindow
