// The real sound path: the engine's stream on a private PulseAudio server
// whose null sink is recorded. Sounds triggered a known time apart come out
// that time apart.
#include "HeadlessPulse.h"
#include "platform/audio/SignalMeasure.h"
#include "platform/audio/SynthEngine.h"

#include <QThread>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRate = 44100;

std::shared_ptr<const audio::Clip> beep(float level, int hz, int ms) {
    auto c = std::make_shared<audio::Clip>();
    const int frames = kRate * ms / 1000;
    for (int i = 0; i < frames; ++i) {
        const float s = level * std::sin(2 * 3.14159265f * hz * i / kRate);
        c->samples.push_back(s);
        c->samples.push_back(s);
    }
    return c;
}

void sleepUntil(Clock::time_point t) {
    while (Clock::now() < t) QThread::usleep(200);
}

// One server and one recorder for the whole suite: a fresh null sink
// delivers its first recorded block only after about two seconds.
class PulseOutput : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() {
        if (!HeadlessPulse::installed()) return;
        pulse = new HeadlessPulse;
        serverUp = pulse->start() && pulse->startRecording();
    }
    static void TearDownTestSuite() {
        delete pulse;
        pulse = nullptr;
    }
    void SetUp() override {
        if (!HeadlessPulse::installed()) GTEST_SKIP() << "pulseaudio or parec is not installed";
        ASSERT_TRUE(serverUp) << "the headless PulseAudio server did not start or record";
    }
    static inline HeadlessPulse* pulse = nullptr;
    static inline bool serverUp = false;
};

TEST_P(PulseOutput, StreamOpensAndSoundsComeOutAsFarApartAsTriggered) {
    const std::string backend = GetParam();
    audio::EngineConfig config;
    config.backends = {backend};
    config.notice = [](const std::string&) {};
    audio::SynthEngine engine(config);
    if (!engine.streaming() && backend != "pulseaudio") GTEST_SKIP() << backend << " does not reach the server here";
    ASSERT_TRUE(engine.streaming());
    EXPECT_EQ(engine.backend(), backend);
    QThread::msleep(200);  // warm-up

    const auto click = beep(0.8f, 1000, 15);
    const std::size_t from = pulse->recordedFrames();
    const auto start = Clock::now();
    const std::vector<int> at = {50, 250, 450};  // ms after start: click, click, note
    sleepUntil(start + std::chrono::milliseconds(at[0]));
    engine.playClip(click);
    sleepUntil(start + std::chrono::milliseconds(at[1]));
    engine.playClip(click);
    sleepUntil(start + std::chrono::milliseconds(at[2]));
    engine.selectInstrument(16385);
    engine.playNote(76, 127);  // a wood block: short and loud
    const auto recorded = pulse->recording(from, kRate * 7 / 10);
    ASSERT_EQ(recorded.size(), std::size_t(kRate * 7 / 10)) << "the monitor recorded too little";

    const auto found = audio::onsets(recorded, engine.hasSoundFont() ? 0.02f : 0.3f, kRate / 20);
    ASSERT_EQ(found.size(), engine.hasSoundFont() ? 3u : 2u) << "sounds found in the recording";
    for (std::size_t i = 1; i < found.size(); ++i) {
        const double gapMs = (double(found[i]) - double(found[0])) * 1000.0 / kRate;
        // Generous: a loaded machine's scheduling hiccups (up to about 20 ms,
        // once in a few hundred sounds), the note's 64-frame block and its
        // attack. Lost or piled-up sounds are still caught; the benchmark
        // measures the real figures.
        EXPECT_NEAR(gapMs, at[i] - at[0], backend == "pulseaudio" ? 30.0 : 50.0) << "sound " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, PulseOutput, ::testing::Values("pulseaudio", "alsa", "sdl2"));

}  // namespace
