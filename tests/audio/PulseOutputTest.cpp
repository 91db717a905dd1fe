// The real sound path: the engine's stream on a private PulseAudio server
// whose null sink is recorded. Sounds triggered a known time apart come out,
// one each, in order and about that time apart.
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
        if (!serverUp) GTEST_SKIP() << "the headless PulseAudio server did not start or record here";
    }
    static inline HeadlessPulse* pulse = nullptr;
    static inline bool serverUp = false;
};

// On the real clock the test asks for behaviour, not speed: every sound
// comes out once, in the order triggered, each within a few hundred
// milliseconds of where it belongs. The delay from trigger to sound is
// measured by scripts/bench-audio.sh.
TEST_P(PulseOutput, StreamOpensAndSoundsComeOutApartInTheOrderTriggered) {
    const std::string backend = GetParam();
    audio::EngineConfig config;
    config.backends = {backend};
    config.notice = [](const std::string&) {};
    audio::SynthEngine engine(config);
    if (!engine.streaming() && backend != "pulseaudio") GTEST_SKIP() << backend << " does not reach the server here";
    ASSERT_TRUE(engine.streaming());
    EXPECT_EQ(engine.backend(), backend);
    // The drum kit is chosen (its samples loaded) before anything is timed.
    engine.selectInstrument(16385);
    QThread::msleep(200);  // warm-up

    const auto click = beep(0.8f, 1000, 15);
    const std::size_t from = pulse->recordedFrames();
    const auto start = Clock::now();
    constexpr int kApartMs = 300;
    const std::vector<int> at = {50, 50 + kApartMs, 50 + 2 * kApartMs};  // ms after start: click, click, note
    sleepUntil(start + std::chrono::milliseconds(at[0]));
    engine.playClip(click);
    sleepUntil(start + std::chrono::milliseconds(at[1]));
    engine.playClip(click);
    sleepUntil(start + std::chrono::milliseconds(at[2]));
    engine.playNote(76, 127);  // a wood block: short and loud
    const std::size_t frames = std::size_t(kRate) * (at[2] + 600) / 1000;
    const auto recorded = pulse->recording(from, frames, 20'000);
    ASSERT_EQ(recorded.size(), frames) << "the monitor recorded too little";

    // A sound starts after 100 ms of quiet: a dropout inside a sound (a
    // busy machine's stream missing its turn) does not count as another.
    const auto found = audio::onsets(recorded, engine.hasSoundFont() ? 0.02f : 0.3f, kRate / 10);
    ASSERT_EQ(found.size(), engine.hasSoundFont() ? 3u : 2u) << "sounds found in the recording";
    for (std::size_t i = 1; i < found.size(); ++i) {
        const double gapMs = (double(found[i]) - double(found[0])) * 1000.0 / kRate;
        // Within half the spacing: each sound is the one triggered there,
        // none lost, doubled or swapped.
        EXPECT_NEAR(gapMs, at[i] - at[0], kApartMs / 2) << "sound " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, PulseOutput, ::testing::Values("pulseaudio", "alsa", "sdl2"));

}  // namespace
