// Plays the player through the XTest extension under a (virtual) X server:
// taps one key again and again into the window that has the focus, or
// clicks the left mouse button at a point of the screen.
//
//   xtap keys <start delay ms> <interval ms> <count> [key name, default "space";
//             "ctrl+s" holds Control with it]
//   xtap click <x> <y>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

int usage() {
    std::fprintf(stderr, "usage: xtap keys <start delay ms> <interval ms> <count> [key]\n"
                         "       xtap click <x> <y>\n");
    return 2;
}

void tapKeys(Display* display, long delay, long interval, long count, const char* keyName) {
    const bool control = std::strncmp(keyName, "ctrl+", 5) == 0;
    if (control) keyName += 5;
    const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(keyName));
    const KeyCode ctrl = XKeysymToKeycode(display, XStringToKeysym("Control_L"));
    using clock = std::chrono::steady_clock;
    const auto start = clock::now() + std::chrono::milliseconds(delay);
    for (long i = 0; i < count; ++i) {
        std::this_thread::sleep_until(start + std::chrono::milliseconds(interval * i));
        if (control) XTestFakeKeyEvent(display, ctrl, True, CurrentTime);
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        if (control) XTestFakeKeyEvent(display, ctrl, False, CurrentTime);
        XFlush(display);
    }
}

void click(Display* display, int x, int y) {
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XFlush(display);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XFlush(display);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
}

}  // namespace

int main(int argc, char** argv) {
    const bool keys = argc >= 5 && std::strcmp(argv[1], "keys") == 0;
    const bool clicks = argc == 4 && std::strcmp(argv[1], "click") == 0;
    if (!keys && !clicks) return usage();
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "xtap: no X display\n");
        return 1;
    }
    int event, error, major, minor;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "xtap: the X server has no XTest\n");
        return 1;
    }
    if (keys) tapKeys(display, std::atol(argv[2]), std::atol(argv[3]), std::atol(argv[4]), argc > 5 ? argv[5] : "space");
    else click(display, std::atoi(argv[2]), std::atoi(argv[3]));
    XCloseDisplay(display);
    return 0;
}
