/*
 * Blanks the title X11 holds for a window whose Qt title is empty. An event filter owned by the
 * window reacts to showing, a new native window or a title change by writing empty name properties
 * to the X server. Without XCB support the writing step is an empty function.
 */
#include "platform/ui/WindowTitle.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QWidget>
#include <cstdlib>
#include <cstring>

#if defined(BEATLARK_HAVE_XCB)
#include <QtGui/qguiapplication_platform.h>
#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#define BEATLARK_X11_TITLE 1
#endif
#endif

namespace ui {
namespace {

#if defined(BEATLARK_X11_TITLE)
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    // Waits for the server's answer. The reply belongs to the caller and is freed below; a failed
    // request gives XCB_ATOM_NONE.
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return a;
}

void clearSystemTitle(QWidget& window) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // Unlike winId(), this does not create a native window; 0 means there is none yet, and
    // WinIdChange will bring another try.
    const WId id = window.internalWinId();
    if (!x11 || !x11->connection() || id == 0) return;
    xcb_connection_t* c = x11->connection();
    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    const xcb_atom_t netName = atom(c, "_NET_WM_NAME");
    const auto w = xcb_window_t(id);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, utf8 ? utf8 : xcb_atom_t(XCB_ATOM_STRING), 8, 0, nullptr);
    if (netName) xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, netName, utf8, 8, 0, nullptr);
    xcb_flush(c);
}
#else
void clearSystemTitle(QWidget&) {}
#endif

class EmptyTitle : public QObject {
public:
    explicit EmptyTitle(QWidget& window) : QObject(&window), window_(window) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Show: case QEvent::WinIdChange: case QEvent::WindowTitleChange:
            if (watched == &window_ && window_.windowTitle().isEmpty()) clearSystemTitle(window_);
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget& window_;
};

}  // namespace

void keepSystemTitleEmpty(QWidget& window) {
    window.installEventFilter(new EmptyTitle(window));
    // A window already on screen may get no further Show event, so it is handled at once.
    if (window.isVisible() && window.windowTitle().isEmpty()) clearSystemTitle(window);
}

}  // namespace ui
