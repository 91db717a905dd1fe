#pragma once
// A private PulseAudio server for tests of the real sound path: a null sink
// as the default sink, its monitor source recorded with parec. The server
// lives in a fresh runtime folder, is found through PULSE_SERVER while the
// object lives, and is stopped by its process id at the end.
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
    static bool installed();  // pulseaudio and parec are on the PATH

    HeadlessPulse();
    ~HeadlessPulse();
    // Starts the server and waits until it accepts clients.
    bool start();

    // Records the null sink's monitor, mono float at 44100 Hz, from now
    // until the object ends. Returns once the first data has arrived (a
    // fresh null sink delivers its first block only after about 2 s).
    bool startRecording();
    // Frames recorded so far.
    std::size_t recordedFrames() const;
    // Frames [from, from + count) of the recording, waiting up to
    // `timeoutMs` for them to arrive; shorter when they do not.
    std::vector<float> recording(std::size_t from, std::size_t count, int timeoutMs = 3000) const;

private:
    QProcessEnvironment environment() const;
    QString rawFile() const;
    void stopRecording();
    QTemporaryDir dir_;
    QProcess server_;
    QProcess recorder_;
    std::unique_ptr<ScopedEnv> server_env_;
};
