// audio-bench: triggers clicks and note-ons through the engine's real
// stream and finds each one in a timestamped recording of the sink's
// monitor, to give the delay from trigger to sound.
//
//   audio-bench <monitor source> [count] [period-size]
//
// Prints one line per kind: median, maximum, mean and standard deviation of
// the delay in milliseconds. The recording path's own delay is included, so
// the figures are an upper bound of what the listener gets.
#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/SynthEngine.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRate = audio::kEngineRate;
constexpr int kChunk = 32;  // frames per read: the time stamp resolution

double seconds(Clock::time_point t) { return std::chrono::duration<double>(t.time_since_epoch()).count(); }

// Records the monitor in small chunks, each with the moment it arrived.
class Recorder {
public:
    bool open(const char* source) {
        pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, kRate, 1};
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<uint32_t>(-1);
        attr.fragsize = kChunk * sizeof(float);
        int err = 0;
        pa_ = pa_simple_new(nullptr, "audio-bench", PA_STREAM_RECORD, source, "monitor", &spec, nullptr, &attr, &err);
        if (!pa_) std::fprintf(stderr, "audio-bench: cannot record %s: %s\n", source, pa_strerror(err));
        return pa_ != nullptr;
    }
    void start() {
        thread_ = std::thread([this] {
            float buf[kChunk];
            while (running_) {
                if (pa_simple_read(pa_, buf, sizeof buf, nullptr) < 0) break;
                const double now = seconds(Clock::now());
                std::lock_guard<std::mutex> lock(m_);
                samples_.insert(samples_.end(), buf, buf + kChunk);
                arrivals_.push_back(now);
            }
        });
    }
    void stop() {
        running_ = false;
        if (thread_.joinable()) thread_.join();
        pa_simple_free(pa_);
    }
    const std::vector<float>& samples() const { return samples_; }  // once stopped
    std::size_t chunks() {
        std::lock_guard<std::mutex> lock(m_);
        return arrivals_.size();
    }
    // First sample of the first chunk that arrived at or after `t`.
    std::size_t firstAfter(double t) const {
        auto it = std::lower_bound(arrivals_.begin(), arrivals_.end(), t);
        return std::size_t(it - arrivals_.begin()) * kChunk;
    }
    // When sample i came out: the earliest moment consistent with the
    // arrival of its own chunk and of the chunks of the next 50 ms (a sample
    // exists no later than any later chunk's arrival minus the samples in
    // between). Looking only nearby keeps it immune to lost samples and drift.
    double timeOf(std::size_t i) const {
        double best = 1e300;
        const std::size_t k0 = i / kChunk, k1 = std::min(arrivals_.size(), k0 + kRate / 20 / kChunk);
        for (std::size_t k = k0; k < k1; ++k)
            best = std::min(best, arrivals_[k] - double((k + 1) * kChunk - 1 - i) / kRate);
        return best;
    }

private:
    pa_simple* pa_ = nullptr;
    std::thread thread_;
    std::atomic<bool> running_{true};
    std::mutex m_;
    std::vector<float> samples_;
    std::vector<double> arrivals_;
};

struct Stats {
    double median, max, mean, sd;
    int missed;
};

// The first sample after each trigger that rises well above what sounded
// just before it, and its delay after the trigger.
Stats delays(const Recorder& rec, const std::vector<double>& triggers) {
    const auto& s = rec.samples();
    std::vector<double> d;
    int missed = 0;
    for (const double& t : triggers) {
        const std::size_t from = rec.firstAfter(t - 0.030), to = std::min(s.size(), rec.firstAfter(t + 0.100));
        // The level before the trigger: chunks that had arrived by then.
        const std::size_t quietEnd = std::min(s.size(), rec.firstAfter(t));
        float floor = 0;
        for (std::size_t i = from; i < quietEnd; ++i) floor = std::max(floor, std::fabs(s[i]));
        const float threshold = std::max(0.002f, 4 * floor);
        long found = -1;
        for (std::size_t i = from; i < to; ++i)
            if (std::fabs(s[i]) > threshold) { found = long(i); break; }
        if (found < 0) { ++missed; std::printf("  missed #%zu\n", &t - triggers.data()); continue; }
        d.push_back((rec.timeOf(std::size_t(found)) - t) * 1000.0);
        if (d.back() > 10 || d.back() < 0) std::printf("  #%zu: %.2f ms\n", &t - triggers.data(), d.back());
    }
    Stats st{0, 0, 0, 0, missed};
    if (d.empty()) return st;
    std::sort(d.begin(), d.end());
    st.median = d.size() % 2 ? d[d.size() / 2] : (d[d.size() / 2 - 1] + d[d.size() / 2]) / 2;
    st.max = d.back();
    for (double x : d) st.mean += x;
    st.mean /= d.size();
    for (double x : d) st.sd += (x - st.mean) * (x - st.mean);
    st.sd = std::sqrt(st.sd / d.size());
    std::printf("  min %.2f ms; ", d.front());
    return st;
}

void sleepUntil(Clock::time_point t) {
    std::this_thread::sleep_until(t - std::chrono::microseconds(300));
    while (Clock::now() < t) {}
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: audio-bench <monitor source> [count] [period-size]\n");
        return 2;
    }
    const int count = argc > 2 ? std::atoi(argv[2]) : 200;
    audio::EngineConfig config;
    config.backends = {"pulseaudio"};
    if (argc > 3) config.periodSize = std::atoi(argv[3]);

    Recorder rec;
    if (!rec.open(argv[1])) return 1;
    rec.start();
    audio::SynthEngine engine(config);
    if (!engine.streaming()) return 1;
    // Warm-up: a fresh null sink delivers its first block only after about
    // two seconds; measure once the recording flows and the stream has settled.
    while (rec.chunks() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));

    auto click = std::make_shared<audio::Clip>();
    for (int i = 0; i < kRate / 100; ++i) {
        const float v = 0.8f * std::sin(2 * 3.14159265f * 2000 * i / kRate);
        click->samples.insert(click->samples.end(), {v, v});
    }
    std::vector<double> clickTimes, noteTimes;
    auto next = Clock::now();
    for (int i = 0; i < count; ++i) {
        next += std::chrono::milliseconds(150) + std::chrono::microseconds((i * 7919) % 3000);  // not locked to periods
        sleepUntil(next);
        clickTimes.push_back(seconds(Clock::now()));
        engine.playClip(click);
    }
    engine.selectInstrument(1);
    for (int i = 0; i < count; ++i) {
        next += std::chrono::milliseconds(300) + std::chrono::microseconds((i * 7919) % 3000);
        sleepUntil(next);
        noteTimes.push_back(seconds(Clock::now()));
        engine.playNote(72, 110);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        engine.playNote(72, 0);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    rec.stop();

    if (const char* dump = std::getenv("AUDIO_BENCH_DUMP")) {  // recording and trigger indices, for a look
        if (FILE* f = std::fopen(dump, "wb")) {
            std::fwrite(rec.samples().data(), sizeof(float), rec.samples().size(), f);
            std::fclose(f);
        }
        if (FILE* f = std::fopen((std::string(dump) + ".triggers").c_str(), "w")) {
            for (double t : clickTimes) std::fprintf(f, "click %zu\n", rec.firstAfter(t));
            for (double t : noteTimes) std::fprintf(f, "note %zu\n", rec.firstAfter(t));
            std::fclose(f);
        }
    }
    for (auto [name, times] : {std::pair{"clicks", &clickTimes}, std::pair{"note-ons", &noteTimes}}) {
        const Stats s = delays(rec, *times);
        std::printf("%-8s n=%zu missed=%d  median %.2f ms  max %.2f ms  mean %.2f ms  sd %.2f ms\n", name,
                    times->size(), s.missed, s.median, s.max, s.mean, s.sd);
    }
    std::printf("period-size %d frames at %d Hz, backend %s\n", config.periodSize, kRate, engine.backend().c_str());
    return 0;
}
