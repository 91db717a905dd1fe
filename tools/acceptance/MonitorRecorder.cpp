/*
 * Captures sound from PulseAudio in two ways, each with a reader thread that appends to a sample
 * vector under a mutex while callers take copies. MonitorRecorder reads fixed fragments through
 * the simple API and stamps each one, and its clock fits a line through those stamps.
 * StreamRecorder starts parec as a child process and collects raw floats from a pipe, without
 * stamps. In both, stop ends the reader before releasing what it reads from, and the destructor
 * calls stop.
 */
#include "MonitorRecorder.h"

#include <pulse/error.h>
#include <pulse/simple.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "MonoClock.h"

extern char** environ;

namespace acceptance {

MonitorRecorder::~MonitorRecorder() { stop(); }

bool MonitorRecorder::start(const std::string& source, int timeoutMs) {
    pa_sample_spec sampleFormat{};
    sampleFormat.format = PA_SAMPLE_FLOAT32LE;
    sampleFormat.rate = kRate;
    sampleFormat.channels = 1;
    pa_buffer_attr attr{};
    attr.maxlength = uint32_t(-1);
    // Asks for fragments of 256 frames, 1024 bytes or about 5.8 ms, so that stamps come often; the
    // fields set to -1 leave the choice to the server.
    attr.fragsize = kFragmentFrames * sizeof(float);
    attr.tlength = attr.prebuf = attr.minreq = uint32_t(-1);
    int err = 0;
    stream_ = pa_simple_new(nullptr, "beatlark-acceptance", PA_STREAM_RECORD,
                            source.empty() ? nullptr : source.c_str(), "monitor", &sampleFormat, nullptr, &attr, &err);
    if (!stream_) {
        error_ = std::string("cannot record from PulseAudio: ") + pa_strerror(err);
        return false;
    }
    thread_ = std::thread([this] { run(); });
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Polls until the first fragment is in, and gives up early if the reader reports a failed
    // read.
    while (frameCount() == 0 && !failed_ && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (frameCount() == 0) {
        error_ = "the monitor delivered nothing";
        stop();
        return false;
    }
    return true;
}

void MonitorRecorder::stop() {
    // The flag is checked only between reads, so the join waits for the current read to return.
    // The stream is freed after that, since the reader uses it, and the cleared pointer makes a
    // second call harmless.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (stream_) pa_simple_free(static_cast<pa_simple*>(stream_));
    stream_ = nullptr;
}

void MonitorRecorder::run() {
    std::vector<float> chunk(kFragmentFrames);
    while (!stop_) {
        int err = 0;
        if (pa_simple_read(static_cast<pa_simple*>(stream_), chunk.data(), chunk.size() * sizeof(float), &err) < 0) {
            failed_ = true;
            return;
        }
        // Taken before the lock, so that waiting for a caller that holds the mutex does not make
        // the arrival look later.
        const double stamp = double(monoMicros());
        std::lock_guard lock(mutex_);
        samples_.insert(samples_.end(), chunk.begin(), chunk.end());
        // The count already includes this fragment, so a stamp belongs to the fragment's end: the
        // first pair holds 256 frames.
        stamps_.emplace_back(samples_.size(), std::int64_t(stamp));
    }
}

std::vector<float> MonitorRecorder::frames(std::size_t from, std::size_t to) const {
    std::lock_guard lock(mutex_);
    to = std::min(to, samples_.size());
    if (from >= to) return {};
    return {samples_.begin() + std::ptrdiff_t(from), samples_.begin() + std::ptrdiff_t(to)};
}

void MonitorRecorder::dump(const std::string& stem) const {
    std::lock_guard lock(mutex_);
    if (FILE* f = std::fopen((stem + ".raw").c_str(), "wb")) {
        std::fwrite(samples_.data(), sizeof(float), samples_.size(), f);
        std::fclose(f);
    }
    if (FILE* f = std::fopen((stem + ".stamps").c_str(), "w")) {
        for (const auto& [frames, micros] : stamps_) std::fprintf(f, "%zu %lld\n", frames, (long long)micros);
        std::fclose(f);
    }
}

std::size_t MonitorRecorder::frameCount() const {
    std::lock_guard lock(mutex_);
    return samples_.size();
}

FrameClock MonitorRecorder::clock() const {
    std::vector<std::pair<double, double>> points;
    {
        // The stamps are copied under the lock and fitted outside it, so the reader is not held up
        // by the arithmetic.
        std::lock_guard lock(mutex_);
        points.reserve(stamps_.size());
        for (const auto& [frames, micros] : stamps_) points.emplace_back(double(frames), double(micros));
    }
    // One stretch a second: enough arrivals in each to find an early one.
    const std::size_t windows = std::max<std::size_t>(2, points.size() * kFragmentFrames / kRate);
    // 1000 fragments are 256000 frames, 5.8 seconds, and give 5 stretches. A short recording still
    // asks for 2, the fewest that allow a slope.
    return fitFrameClock(points, windows, kRate);
}

StreamRecorder::~StreamRecorder() { stop(); }

bool StreamRecorder::start(const std::string& monitor, int sinkInput) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        error_ = "no pipe";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    const std::string device = "--device=" + monitor;
    const std::string input = "--monitor-stream=" + std::to_string(sinkInput);
    const char* argv[] = {"parec",         device.c_str(),  input.c_str(), "--raw", "--format=float32le",
                          "--channels=1", "--rate=44100", "--latency-msec=20", nullptr};
    // posix_spawnp returns the error number itself, which is why err and not errno goes to
    // strerror below.
    const int err = posix_spawnp(&pid_, "parec", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its copy of the write end, or the reader would never see end of file
    // after parec exits and stop would hang in the join.
    close(pipeFds[1]);
    if (err != 0) {
        close(pipeFds[0]);
        pid_ = -1;
        error_ = std::string("cannot start parec: ") + std::strerror(err);
        return false;
    }
    fd_ = pipeFds[0];
    thread_ = std::thread([this] {
        std::vector<char> bytes;
        char buffer[4096];
        for (;;) {
            const ssize_t n = read(fd_, buffer, sizeof buffer);
            if (n <= 0) break;
            bytes.insert(bytes.end(), buffer, buffer + n);
            // A read can end inside a sample: 10 bytes hold 2 floats, and the 2 bytes left over
            // stay in front of the next read.
            const std::size_t whole = bytes.size() / sizeof(float);
            std::lock_guard lock(mutex_);
            const std::size_t at = samples_.size();
            samples_.resize(at + whole);
            std::memcpy(samples_.data() + at, bytes.data(), whole * sizeof(float));
            bytes.erase(bytes.begin(), bytes.begin() + std::ptrdiff_t(whole * sizeof(float)));
        }
    });
    return true;
}

void StreamRecorder::stop() {
    if (pid_ > 0) {
        // Ending parec closes the pipe's last write end, so the reader drains what is left, gets
        // end of file and can be joined. Only then is the descriptor closed. Resetting pid_ keeps
        // a second call from signalling a process id that has already been reaped.
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

std::vector<float> StreamRecorder::frames() const {
    std::lock_guard lock(mutex_);
    return samples_;
}

}  // namespace acceptance
