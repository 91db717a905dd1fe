#include "MonitorRecorder.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "MonoClock.h"

namespace acceptance {

MonitorRecorder::~MonitorRecorder() { stop(); }

bool MonitorRecorder::start(const std::string& source, int timeoutMs) {
    pa_sample_spec sampleFormat{};
    sampleFormat.format = PA_SAMPLE_FLOAT32LE;
    sampleFormat.rate = kRate;
    sampleFormat.channels = 1;
    pa_buffer_attr attr{};
    attr.maxlength = uint32_t(-1);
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
        std::lock_guard lock(mutex_);
        points.reserve(stamps_.size());
        for (const auto& [frames, micros] : stamps_) points.emplace_back(double(frames), double(micros));
    }
    // One stretch a second: enough arrivals in each to find an early one.
    const std::size_t windows = std::max<std::size_t>(2, points.size() * kFragmentFrames / kRate);
    return fitFrameClock(points, windows, kRate);
}

}  // namespace acceptance
