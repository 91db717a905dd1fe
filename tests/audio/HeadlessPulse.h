#pragma once
// A private PulseAudio server for tests of the real sound path: a null sink
// as the default sink, its monitor source recorded with parec. The server
// lives in a fresh runtime folder, is found through PULSE_SERVER while the
// object lives, and is stopped by its process id at the end.
//
// With BEATLARK_TEST_PULSE_DIR set, the server and its recorder were started
// outside the test program (scripts/tsan-audio.sh does so) and are only used
// here: the folder holds the server's socket `native` and parec's recording
// `monitor.raw` of the null sink's monitor in the format below. The test
// program then starts no process of its own, which a ThreadSanitizer build
// needs: it cannot follow a fork of a process that runs threads.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <vector>

// Sets an environment variable for the lifetime of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value)
        : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name)) {
        qputenv(name, value);
    }
    ~ScopedEnv() {
        if (had_) qputenv(name_, old_);
        else qunsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    QByteArray old_;
    bool had_;
};

class HeadlessPulse {
public:
    // pulseaudio and parec are on the PATH, or a server started outside is
    // given (BEATLARK_TEST_PULSE_DIR).
    static bool installed();

    HeadlessPulse();
    ~HeadlessPulse();
    // Starts the server and waits until it accepts clients (a server given
    // from outside: checks that its socket is there).
    bool start();
    // The server dies at once (SIGKILL) and its recorder stops; start()
    // and startRecording() bring both back on the same socket, the
    // recording afresh from frame 0. False for a server given from outside.
    bool kill();

    // Records the null sink's monitor, mono float at 44100 Hz, from now
    // until the object ends. Returns once the first data has arrived (a
    // fresh null sink delivers its first block only after about 2 s). With
    // a server given from outside, its recorder already runs: waits for
    // its first data.
    bool startRecording();
    // Frames recorded so far.
    std::size_t recordedFrames() const;
    // Frames [from, from + count) of the recording, waiting up to
    // `timeoutMs` for them to arrive; shorter when they do not.
    std::vector<float> recording(std::size_t from, std::size_t count, int timeoutMs = 3000) const;

private:
    // The folder of a server started outside; empty when this object
    // starts its own.
    static QString givenDir();
    QString serverDir() const;
    QProcessEnvironment environment() const;
    QString rawFile() const;
    void stopRecording();
    const QString given_ = givenDir();
    QTemporaryDir dir_;
    QProcess server_;
    QProcess recorder_;
    std::unique_ptr<ScopedEnv> server_env_;
};
