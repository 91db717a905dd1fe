#pragma once
// Polls `done` on the real clock, running the event loop in between (so
// timers of the code under test fire), until it holds or `timeoutMs` pass.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

inline bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}
