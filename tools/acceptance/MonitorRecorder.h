#pragma once
// Records a PulseAudio source (the null sink's monitor) on a thread of its
// own, mono float at 44100 Hz, in small fragments, and stamps every fragment
// with CLOCK_MONOTONIC as it arrives. From the stamps it tells the moment any
// recorded frame came out of the sink, on the program's clock.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <sys/types.h>
#include <vector>

#include "Analysis.h"

namespace acceptance {

class MonitorRecorder {
public:
    static constexpr int kRate = 44100;
    static constexpr int kFragmentFrames = 256;

    MonitorRecorder() = default;
    ~MonitorRecorder();
    MonitorRecorder(const MonitorRecorder&) = delete;
    MonitorRecorder& operator=(const MonitorRecorder&) = delete;

    // Connects (PULSE_SERVER from the environment) and records `source`
    // (e.g. "beatlark_null.monitor"; empty: the default sink's monitor).
    // Returns once the first fragment has arrived, or false with error().
    bool start(const std::string& source, int timeoutMs = 8000);
    void stop();
    const std::string& error() const { return error_; }

    // A copy of the frames [from, to) recorded so far.
    std::vector<float> frames(std::size_t from, std::size_t to) const;
    std::size_t frameCount() const;
    // How the frames recorded so far map onto CLOCK_MONOTONIC (see
    // fitFrameClock); worked out afresh at each call.
    FrameClock clock() const;
    // Writes the recording (raw float) and the fragment stamps (frame count
    // and microsecond per line) next to `stem`, for a closer look.
    void dump(const std::string& stem) const;

private:
    void run();
    std::string error_;
    void* stream_ = nullptr;  // pa_simple
    mutable std::mutex mutex_;
    std::vector<float> samples_;
    std::vector<std::pair<std::size_t, std::int64_t>> stamps_;  // frames so far, arrival
    std::atomic<bool> stop_{false};
    std::atomic<bool> failed_{false};
    std::thread thread_;
};

// Records one stream of the sink apart from the others: what that stream
// (a sink input) gave the sink, silence included wherever it had nothing
// ready in time, through PulseAudio's `parec --monitor-stream`, read on a
// thread of its own. Mono float at 44100 Hz, the sink's and the program's
// rate, so nothing is resampled and a gap stays a run of exact zeros.
// No stamps: it counts gaps, the mixed recording times them.
class StreamRecorder {
public:
    StreamRecorder() = default;
    ~StreamRecorder();
    StreamRecorder(const StreamRecorder&) = delete;
    StreamRecorder& operator=(const StreamRecorder&) = delete;

    // Starts recording sink input `sinkInput` from `monitor` (the sink's
    // monitor source). False, with error(), when parec cannot be started.
    bool start(const std::string& monitor, int sinkInput);
    void stop();
    const std::string& error() const { return error_; }
    std::vector<float> frames() const;

private:
    std::string error_;
    pid_t pid_ = -1;
    int fd_ = -1;
    mutable std::mutex mutex_;
    std::vector<float> samples_;
    std::thread thread_;
};

}  // namespace acceptance
