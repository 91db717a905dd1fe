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
#include <vector>

namespace acceptance {

class MonitorRecorder {
public:
    static constexpr int kRate = 44100;
    static constexpr int kFragmentFrames = 64;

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
    // The moment frame `f` came out of the sink, CLOCK_MONOTONIC microseconds:
    // frames run at the exact rate; the origin is the earliest arrival seen
    // (arrival can only come after the sound, so the least offset is the
    // truest).
    double frameMicros(double f) const;
    double microsToFrame(double micros) const;
    // The spread of fragment arrival around that line (how steady delivery was).
    double largestArrivalLagMicros() const;

private:
    void run();
    std::string error_;
    void* stream_ = nullptr;  // pa_simple
    mutable std::mutex mutex_;
    std::vector<float> samples_;
    double originMicros_ = 0;   // least (stamp - frames / rate) so far
    double largestLag_ = 0;
    bool haveOrigin_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<bool> failed_{false};
    std::thread thread_;
};

}  // namespace acceptance
