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

#include <QFileInfo>
#include <QString>

#include "platform/audio/Sound.h"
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
        pa_sample_spec format{PA_SAMPLE_FLOAT32NE, kRate, 1};
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<uint32_t>(-1);
        attr.fragsize = kChunk * sizeof(float);
        int err = 0;
        pa_ = pa_simple_new(nullptr, "audio-bench", PA_STREAM_RECORD, source, "monitor", &format, nullptr, &attr, &err);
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
    double min, median, max, mean, sd;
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
    Stats st{0, 0, 0, 0, 0, missed};
    if (d.empty()) return st;
    std::sort(d.begin(), d.end());
    st.median = d.size() % 2 ? d[d.size() / 2] : (d[d.size() / 2 - 1] + d[d.size() / 2]) / 2;
    st.max = d.back();
    for (double x : d) st.mean += x;
    st.mean /= d.size();
    for (double x : d) st.sd += (x - st.mean) * (x - st.mean);
    st.sd = std::sqrt(st.sd / d.size());
    st.min = d.front();
    return st;
}

void sleepUntil(Clock::time_point t) {
    std::this_thread::sleep_until(t - std::chrono::microseconds(300));
    while (Clock::now() < t) {}
}

// Writes the recording (raw mono float) and, per trigger, its name, the
// first recorded sample after it and its measured delay.
void dump(const Recorder& rec, const char* path,
          const std::vector<std::pair<std::string, const std::vector<double>*>>& kinds) {
    if (FILE* f = std::fopen(path, "wb")) {
        std::fwrite(rec.samples().data(), sizeof(float), rec.samples().size(), f);
        std::fclose(f);
    }
    if (FILE* f = std::fopen((std::string(path) + ".triggers").c_str(), "w")) {
        for (const auto& [name, times] : kinds)
            for (double t : *times) std::fprintf(f, "%s %zu\n", name.c_str(), rec.firstAfter(t));
        std::fclose(f);
    }
}

// Gaps inside sound: runs of 16 to 441 exact zeros (up to 10 ms) with sound on both
// sides, which only an underrun of the stream leaves in a recording.
int dropouts(const std::vector<float>& s) {
    int count = 0;
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] != 0.f) { ++i; continue; }
        std::size_t j = i;
        while (j < s.size() && s[j] == 0.f) ++j;
        if (j - i >= 16 && j - i <= 441 && i > 0 && j < s.size() && std::fabs(s[i - 1]) > 1e-3f && std::fabs(s[j]) > 1e-3f) ++count;
        i = j;
    }
    return count;
}

void report(const Recorder& rec, const std::vector<std::pair<std::string, const std::vector<double>*>>& kinds) {
    std::printf("dropouts (gaps inside sound) in %.1f s recorded: %d\n", double(rec.samples().size()) / kRate,
                dropouts(rec.samples()));
    for (const auto& [name, times] : kinds) {
        const Stats s = delays(rec, *times);
        std::printf("%-8s n=%zu missed=%d  median %.2f ms  min %.2f ms  max %.2f ms  mean %.2f ms  sd %.2f ms\n",
                    name.c_str(), times->size(), s.missed, s.median, s.min, s.max, s.mean, s.sd);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: audio-bench <monitor source> [count] [period-size]\n"
                     "       audio-bench <monitor source> --play <out.raw> <sound.wav>...\n");
        return 2;
    }
    const bool play = argc > 3 && std::string(argv[2]) == "--play";
    const int count = !play && argc > 2 ? std::atoi(argv[2]) : 200;
    audio::EngineConfig config;
    config.backends = {"pulseaudio"};
    if (!play && argc > 3) config.shortPeriod = std::atoi(argv[3]);
    if (const char* p = std::getenv("AUDIO_BENCH_PERIOD")) config.shortPeriod = std::atoi(p);

    Recorder rec;
    if (!rec.open(argv[1])) return 1;
    rec.start();
    audio::SynthEngine engine(config);
    if (!engine.streaming()) return 1;
    // Warm-up: a fresh null sink delivers its first block only after about
    // two seconds; measure once the recording flows and the stream has settled.
    while (rec.chunks() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));

    if (play) {
        audio::setOutput(&engine);
        // Each sound file, then a piano note, half a second apart.
        std::vector<std::vector<double>> times(argc - 4 + 1);
        std::vector<std::pair<std::string, const std::vector<double>*>> kinds;
        auto next = Clock::now();
        for (int i = 4; i <= argc; ++i) {
            next += std::chrono::milliseconds(500);
            sleepUntil(next);
            times[i - 4].push_back(seconds(Clock::now()));
            if (i < argc) {
                if (auto sound = Sound::open(QString::fromLocal8Bit(argv[i]))) sound->Play();  // as the program plays it
                kinds.emplace_back(QFileInfo(QString::fromLocal8Bit(argv[i])).completeBaseName().toStdString(), &times[i - 4]);
            } else {
                engine.playNote(72, 110);
                kinds.emplace_back("note", &times[i - 4]);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(std::getenv("AUDIO_BENCH_LONG") ? 4000 : 600));
        engine.playNote(72, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        rec.stop();
        dump(rec, argv[3], kinds);
        report(rec, kinds);
        return 0;
    }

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
    // The first note after the player changes the instrument: the change,
    // then a tap a quarter of a second later, for instruments whose samples
    // are not yet loaded each time (the drum kit and three melodic ones in turn).
    std::vector<double> changeTimes, selectMs;
    const int changed[] = {16385, 116, 1, 14};
    for (int i = 0; i < std::max(4, count / 10); ++i) {
        next += std::chrono::milliseconds(300) + std::chrono::microseconds((i * 7919) % 3000);
        sleepUntil(next);
        const auto before = Clock::now();
        engine.selectInstrument(changed[i % 4]);
        selectMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
        next += std::chrono::milliseconds(250);
        sleepUntil(next);
        changeTimes.push_back(seconds(Clock::now()));
        engine.playNote(76, 110);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        engine.playNote(76, 0);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    rec.stop();

    const std::vector<std::pair<std::string, const std::vector<double>*>> kinds = {
        {"clicks", &clickTimes}, {"note-ons", &noteTimes}, {"changed", &changeTimes}};
    if (const char* path = std::getenv("AUDIO_BENCH_DUMP")) dump(rec, path, kinds);
    report(rec, kinds);
    std::sort(selectMs.begin(), selectMs.end());
    std::printf("changed: the first note 250 ms after an instrument change; the change itself took median %.2f ms, max %.2f ms\n",
                selectMs[selectMs.size() / 2], selectMs.back());
    std::printf("period-size %d frames at %d Hz, backend %s\n", config.shortPeriod, kRate, engine.backend().c_str());
    return 0;
}
