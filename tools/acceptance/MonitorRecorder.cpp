#include "MonitorRecorder.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <chrono>

#include "MonoClock.h"

namespace acceptance {

MonitorRecorder::~MonitorRecorder() { stop(); }

bool MonitorRecorder::start(const std::string& source, int timeoutMs) {
    pa_sample_spec spec{};
    spec.format = PA_SAMPLE_FLOAT32LE;
    spec.rate = kRate;
    spec.channels = 1;
    pa_buffer_attr attr{};
    attr.maxlength = uint32_t(-1);
    attr.fragsize = kFragmentFrames * sizeof(float);
    attr.tlength = attr.prebuf = attr.minreq = uint32_t(-1);
    int err = 0;
    stream_ = pa_simple_new(nullptr, "beatlark-acceptance", PA_STREAM_RECORD,
                            source.empty() ? nullptr : source.c_str(), "monitor", &spec, nullptr, &attr, &err);
    if (!stream_) {
        error_ = std::string("cannot record from PulseAudio: ") + pa_strerror(err);
        return false;
    }
    thread_ = std::thread([this] { run(); });
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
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
        const double stamp = double(monoMicros());
        std::lock_guard lock(mutex_);
        samples_.insert(samples_.end(), chunk.begin(), chunk.end());
        const double offset = stamp - double(samples_.size()) * 1e6 / kRate;
        if (!haveOrigin_ || offset < originMicros_) {
            largestLag_ += haveOrigin_ ? originMicros_ - offset : 0;
            originMicros_ = offset;
            haveOrigin_ = true;
        }
        largestLag_ = std::max(largestLag_, offset - originMicros_);
    }
}

std::vector<float> MonitorRecorder::frames(std::size_t from, std::size_t to) const {
    std::lock_guard lock(mutex_);
    to = std::min(to, samples_.size());
    if (from >= to) return {};
    return {samples_.begin() + std::ptrdiff_t(from), samples_.begin() + std::ptrdiff_t(to)};
}

std::size_t MonitorRecorder::frameCount() const {
    std::lock_guard lock(mutex_);
    return samples_.size();
}

double MonitorRecorder::frameMicros(double f) const {
    std::lock_guard lock(mutex_);
    return originMicros_ + f * 1e6 / kRate;
}

double MonitorRecorder::microsToFrame(double micros) const {
    std::lock_guard lock(mutex_);
    return (micros - originMicros_) * kRate / 1e6;
}

double MonitorRecorder::largestArrivalLagMicros() const {
    std::lock_guard lock(mutex_);
    return largestLag_;
}

}  // namespace acceptance
