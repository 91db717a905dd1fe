/*
 * Turns a quit signal into an ordinary window close: the handler writes to a pipe, and a notifier
 * in the event loop empties it and closes the window.
 */
#include "app/QuitSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QWidget>
#include <cerrno>

namespace beatlark {
namespace {

// The handler only writes a byte into this pipe; the event loop reads it.
int pipeEnds[2] = {-1, -1};

extern "C" void onQuitSignal(int) {
    // The write may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(pipeEnds[1], &byte, 1);
    errno = saved;
}

}  // namespace

bool closeOnQuitSignals(QWidget& window) {
    if (pipeEnds[0] >= 0) return true;
    // Non-blocking on both ends: a full pipe cannot stall the handler, and the draining loop ends
    // once the pipe is empty.
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    auto* notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
        char buffer[16];
        while (::read(pipeEnds[0], buffer, sizeof buffer) > 0) {
        }
        window.close();
    });
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGTERM, &action, nullptr) == 0 && ::sigaction(SIGINT, &action, nullptr) == 0;
}

}  // namespace beatlark
