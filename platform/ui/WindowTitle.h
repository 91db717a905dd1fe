#pragma once
// A window without a title. Qt hands the window system the application's
// name as the title of a window whose own title is empty; on X11 this keeps
// the title the window system shows (WM_NAME, _NET_WM_NAME) empty too.
class QWidget;

namespace ui {

// From now on, whenever the window is shown or its title set while its own
// title is empty, its title in the window system is made empty as well.
// Nothing happens on other window systems.
void keepSystemTitleEmpty(QWidget& window);

}  // namespace ui
