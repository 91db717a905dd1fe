/*
 * Sends scheduled key presses from a worker thread. Scheduling puts a press into a queue sorted by
 * due time and wakes the worker, which waits on the condition while the next event is far off,
 * sleeps on the clock for the last stretch, sends the press and moves it, stamped, to the sent
 * list. One mutex guards the queue, the sent list and the stop flag, and the worker gives it up
 * while it sleeps. Pointer moves and clicks use the connection that start opens, so start must
 * have succeeded first.
 */
#include "KeySender.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>

#include "MonoClock.h"

namespace acceptance {

KeySender::~KeySender() {
    {
        // Setting the flag under the mutex keeps the worker from missing the wake between its
        // check and its wait. The join comes before the display closes because the worker may
        // still send a release on its way out.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    if (dpy_) XCloseDisplay(dpy_);
}

bool KeySender::start(const std::string& display) {
    // The sender's connection is used from its own thread and, for pointer
    // moves, from the caller's: Xlib must lock it.
    XInitThreads();
    dpy_ = XOpenDisplay(display.empty() ? nullptr : display.c_str());
    if (!dpy_) {
        error_ = "cannot open the X display";
        return false;
    }
    int event = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(dpy_, &event, &errorBase, &major, &minor)) {
        error_ = "the X server has no XTest extension";
        return false;
    }
    keycode_ = XKeysymToKeycode(dpy_, XK_space);
    if (keycode_ == 0) keycode_ = XKeysymToKeycode(dpy_, XK_a);
    thread_ = std::thread([this] { run(); });
    return true;
}

void KeySender::movePointer(int x, int y) {
    XTestFakeMotionEvent(dpy_, -1, x, y, CurrentTime);
    XSync(dpy_, False);
}

void KeySender::click(int x, int y) {
    XTestFakeMotionEvent(dpy_, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(dpy_, 1, True, CurrentTime);
    XTestFakeButtonEvent(dpy_, 1, False, CurrentTime);
    XSync(dpy_, False);
}

void KeySender::clearPending() {
    std::lock_guard lock(mutex_);
    queue_.clear();
}

void KeySender::schedule(int id, std::int64_t dueMicros) {
    {
        std::lock_guard lock(mutex_);
        Press p{id, dueMicros, 0};
        // upper_bound places a press after those with the same due time, so ties go out in the
        // order they were scheduled.
        queue_.insert(std::upper_bound(queue_.begin(), queue_.end(), p,
                                       [](const Press& a, const Press& b) { return a.dueMicros < b.dueMicros; }),
                      p);
    }
    wake_.notify_all();
}

std::vector<KeySender::Press> KeySender::sent() const {
    std::lock_guard lock(mutex_);
    return sent_;
}

std::size_t KeySender::pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void KeySender::clearSent() {
    std::lock_guard lock(mutex_);
    sent_.clear();
}

void KeySender::run() {
    std::int64_t releaseDue = -1;  // a key is down until then
    std::unique_lock lock(mutex_);
    for (;;) {
        if (stop_) break;
        const std::int64_t nextPress = queue_.empty() ? -1 : queue_.front().dueMicros;
        std::int64_t next = nextPress;
        // Here -1 means nothing is due. On a tie the release wins, so the key is up before it goes
        // down again.
        if (releaseDue >= 0 && (next < 0 || releaseDue <= next)) next = releaseDue;
        if (next < 0) {
            wake_.wait(lock);
            continue;
        }
        const std::int64_t now = monoMicros();
        // An event 10 ms away waits about 8 ms here and is then looked at afresh; within 3 ms the
        // worker commits to the clock sleep.
        if (next - now > 3000) {
            // Far off: wait on the condition so new, earlier work can cut in.
            wake_.wait_for(lock, std::chrono::microseconds(next - now - 2000));
            continue;
        }
        lock.unlock();
        sleepUntilMicros(next);  // the last stretch on the clock itself, for precision
        lock.lock();
        if (releaseDue >= 0 && releaseDue <= next) {
            XTestFakeKeyEvent(dpy_, keycode_, False, CurrentTime);
            XFlush(dpy_);
            releaseDue = -1;
            continue;
        }
        // The queue may have changed while the mutex was free: the press could have been cleared,
        // leaving nothing or only a later one.
        if (queue_.empty() || queue_.front().dueMicros > next) continue;
        Press p = queue_.front();
        queue_.erase(queue_.begin());
        if (releaseDue >= 0) {  // presses closer than the hold time: let go first
            XTestFakeKeyEvent(dpy_, keycode_, False, CurrentTime);
            releaseDue = -1;
        }
        p.sentMicros = monoMicros();
        XTestFakeKeyEvent(dpy_, keycode_, True, CurrentTime);
        XFlush(dpy_);
        sent_.push_back(p);
        // The hold counts from the actual send, not the due time, so a late press is still held
        // for 12 ms.
        releaseDue = p.sentMicros + kReleaseAfterMicros;
    }
    // Stopping during a hold would otherwise leave the key down on the server.
    if (releaseDue >= 0) {
        XTestFakeKeyEvent(dpy_, keycode_, False, CurrentTime);
        XFlush(dpy_);
    }
}

}  // namespace acceptance
