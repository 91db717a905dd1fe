#pragma once
// Files that misbehave, for the tests of the data file.
//
// A disk that fails: while a FileFault lives, one of the system calls under
// the text files fails with the given errno, as a flaky disk or a network
// home makes it fail.
#include <QFile>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

#include "platform/TextFiles.h"

class FileFault {
public:
    enum Call { Read, Sync };
    FileFault(Call call, int error) : saved_(platform::fileSystemCalls()) {
        code() = error;
        if (call == Read)
            platform::fileSystemCalls().read = [](int, void*, size_t) -> ssize_t { return fail(); };
        else
            platform::fileSystemCalls().datasync = [](int) { return int(fail()); };
    }
    ~FileFault() { platform::fileSystemCalls() = saved_; }
    FileFault(const FileFault&) = delete;
    FileFault& operator=(const FileFault&) = delete;

private:
    static int& code() {
        static int error = 0;
        return error;
    }
    static ssize_t fail() {
        errno = code();
        return -1;
    }
    platform::FileSystemCalls saved_;
};

// Should a read wait for a writer on the pipe at `path`, a writer comes
// after five seconds and lets it go, so that the test ends (and fails)
// rather than hangs. waited() tells whether it had to.
class PipeWatchdog {
public:
    explicit PipeWatchdog(const QString& path)
        : path_(QFile::encodeName(path)), thread_([this] {
              for (int i = 0; i < 500 && !done_; ++i) ::usleep(10'000);
              if (done_) return;
              waited_ = true;
              const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK);
              if (fd >= 0) ::close(fd);
          }) {}
    ~PipeWatchdog() { stop(); }
    bool waited() {
        stop();
        return waited_;
    }

    PipeWatchdog(const PipeWatchdog&) = delete;
    PipeWatchdog& operator=(const PipeWatchdog&) = delete;

private:
    void stop() {
        done_ = true;
        if (thread_.joinable()) thread_.join();
    }
    QByteArray path_;
    std::atomic<bool> done_{false}, waited_{false};
    std::thread thread_;
};
