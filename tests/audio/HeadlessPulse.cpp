/*
 * Runs a pulseaudio process with a null sink in a temporary folder, has parec write the sink's
 * monitor to a raw file, and hands slices of that file back as float samples. start() has to
 * succeed before startRecording(). The file is the only link between recorder and readers:
 * recordedFrames() looks at its size and recording() at its bytes. When given_ names a folder, the
 * readers use the file there and neither process is started.
 */
#include "HeadlessPulse.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <cstring>
#include <functional>
#include <QFileInfo>

namespace {
const char* const kSink = "beatlark_null";
// Generous: on a busy machine the server and the recorder take their time
// to come up; waiting longer costs nothing when they are quick.
constexpr int kStartMs = 20'000;

// Polls every 20 ms and counts only the sleeps, so a slow ready() stretches the real wait beyond
// `ms`. The check after the loop catches a change during the last sleep.
bool waitFor(const std::function<bool()>& ready, int ms) {
    for (int waited = 0; waited < ms; waited += 20) {
        if (ready()) return true;
        QThread::msleep(20);
    }
    return ready();
}
}  // namespace

QString HeadlessPulse::givenDir() { return qEnvironmentVariable("BEATLARK_TEST_PULSE_DIR"); }

bool HeadlessPulse::installed() {
    if (!givenDir().isEmpty()) return true;
    return !QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("parec")).isEmpty();
}

HeadlessPulse::HeadlessPulse() = default;

QString HeadlessPulse::serverDir() const { return given_.isEmpty() ? dir_.path() : given_; }

HeadlessPulse::~HeadlessPulse() {
    stopRecording();
    if (server_.state() != QProcess::NotRunning) {
        server_.terminate();  // SIGTERM to the server's own process id
        if (!server_.waitForFinished(3000)) server_.kill();
        server_.waitForFinished(1000);
    }
    server_env_.reset();
}

// For the child processes only: home, runtime folder and server address all lie in dir_, which
// keeps them apart from the user's own sound server. The test process itself gets just
// PULSE_SERVER, through server_env_.
QProcessEnvironment HeadlessPulse::environment() const {
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir_.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), dir_.filePath(QStringLiteral("run/pulse")));
    env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + dir_.filePath(QStringLiteral("native")));
    return env;
}

bool HeadlessPulse::start() {
    if (!given_.isEmpty()) {
        const QString socket = QDir(given_).filePath(QStringLiteral("native"));
        if (!QFileInfo(socket).exists()) return false;
        server_env_ = std::make_unique<ScopedEnv>("PULSE_SERVER", ("unix:" + socket).toLocal8Bit());
        return true;
    }
    if (!dir_.isValid() || !QDir(dir_.path()).mkpath(QStringLiteral("run/pulse"))) return false;
    const QString socket = dir_.filePath(QStringLiteral("native"));
    server_.setProcessEnvironment(environment());
    server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server_.setStandardOutputFile(QProcess::nullDevice());
    // `-n` skips the default startup script, so just the two modules named here are loaded.
    // Without daemonizing, the server stays a direct child, and server_'s state and signals refer
    // to it.
    server_.start(QStringLiteral("pulseaudio"),
                  {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                   QStringLiteral("--use-pid-file=no"), QStringLiteral("--log-level=0"),
                   // The sink first: once the socket is there, so is the sink.
                   QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=%1 rate=44100").arg(QLatin1String(kSink)),
                   QStringLiteral("-L"), QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket});
    if (!server_.waitForStarted(kStartMs)) return false;
    // An exit of the server also ends the wait, so a failed start is reported at once and not
    // after 20 s. The next line tells the two outcomes apart.
    if (!waitFor([&] { return QFile::exists(socket) || server_.state() == QProcess::NotRunning; }, kStartMs)) return false;
    if (server_.state() == QProcess::NotRunning) return false;
    // kill() resets server_env_ before a restart, so the new ScopedEnv again saves the value from
    // before the first start.
    server_env_ = std::make_unique<ScopedEnv>("PULSE_SERVER", ("unix:" + socket).toLocal8Bit());
    return true;
}

bool HeadlessPulse::kill() {
    if (!given_.isEmpty()) return false;
    stopRecording();
    server_.kill();
    server_.waitForFinished(3000);
    QFile::remove(dir_.filePath(QStringLiteral("native")));  // the next start waits for a fresh one
    server_env_.reset();
    return true;
}

QString HeadlessPulse::rawFile() const { return QDir(serverDir()).filePath(QStringLiteral("monitor.raw")); }

bool HeadlessPulse::startRecording() {
    if (!given_.isEmpty()) return waitFor([&] { return recordedFrames() > 0; }, kStartMs);
    recorder_.setProcessEnvironment(environment());
    // QProcess truncates this file on starting parec, so data of an earlier recording cannot
    // satisfy the wait below.
    recorder_.setStandardOutputFile(rawFile());
    recorder_.start(QStringLiteral("parec"),
                    {QStringLiteral("--device=%1.monitor").arg(QLatin1String(kSink)), QStringLiteral("--raw"),
                     QStringLiteral("--format=float32le"), QStringLiteral("--rate=44100"),
                     QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=10")});
    if (!recorder_.waitForStarted(kStartMs)) return false;
    return waitFor([&] { return recordedFrames() > 0; }, kStartMs);
}

std::size_t HeadlessPulse::recordedFrames() const {
    // One mono frame is one 4-byte float; a frame half written is not counted (10 bytes give 2),
    // and a missing file has size 0.
    return static_cast<std::size_t>(QFileInfo(rawFile()).size()) / sizeof(float);
}

std::vector<float> HeadlessPulse::recording(std::size_t from, std::size_t count, int timeoutMs) const {
    // A timeout is not an error here: whatever has arrived is read. For from = count = 44100 this
    // waits for 88200 frames, then reads up to 176400 bytes from byte 176400.
    waitFor([&] { return recordedFrames() >= from + count; }, timeoutMs);
    QFile raw(rawFile());
    if (!raw.open(QIODevice::ReadOnly) || !raw.seek(qint64(from * sizeof(float)))) return {};
    const QByteArray bytes = raw.read(qint64(count * sizeof(float)));
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(float));
    return samples;
}

void HeadlessPulse::stopRecording() {
    // Lets kill() and the destructor call this whether or not a recorder was ever started.
    if (recorder_.state() == QProcess::NotRunning) return;
    recorder_.terminate();
    if (!recorder_.waitForFinished(3000)) recorder_.kill();
    recorder_.waitForFinished(1000);
}
