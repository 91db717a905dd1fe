// A sound server that goes away while the streams run: the engine notices,
// keeps retrying away from the user-interface thread, opens again once the
// server is back, and plays nothing that was asked for while it was gone.
#include "HeadlessPulse.h"
#include "support/WaitUntil.h"
#include "platform/audio/SignalMeasure.h"
#include "platform/audio/SynthEngine.h"

#include <QThread>
#include <gtest/gtest.h>

namespace {

std::shared_ptr<const audio::Clip> flat(float level, int frames) {
    auto c = std::make_shared<audio::Clip>();
    c->samples.assign(std::size_t(2 * frames), level);
    return c;
}

TEST(LostServer, IsNoticedAndTheStreamsOpenAgainWithNothingStale) {
    if (!HeadlessPulse::installed()) GTEST_SKIP() << "pulseaudio or parec is not installed";
    HeadlessPulse pulse;
    ASSERT_TRUE(pulse.start() && pulse.startRecording()) << "the headless PulseAudio server did not start";
    audio::EngineConfig config;
    config.backends = {"pulseaudio"};
    config.soundFont = "/nonexistent/none.sf2";
    config.notice = [](const std::string&) {};
    config.idleMillis = 0;  // the streams stay wanted
    audio::SynthEngine engine(config);
    ASSERT_TRUE(engine.streaming());
    const int opensBefore = engine.opens();

    if (!pulse.kill()) GTEST_SKIP() << "the server was started outside the test and cannot be stopped";
    ASSERT_TRUE(waitUntil([&] { return !engine.streaming(); }, 5000)) << "the lost server was not noticed";
    // Asked for while no stream can play it: stale by the time one can.
    engine.playClip(flat(0.3f, 4410));
    engine.playClipAt(flat(0.3f, 4410), 0);  // a moment long past
    QThread::msleep(400);

    ASSERT_TRUE(pulse.start() && pulse.startRecording()) << "the server did not come back";
    ASSERT_TRUE(waitUntil([&] { return engine.streaming(); }, 15000)) << "the streams did not open again";
    EXPECT_GT(engine.opens(), opensBefore);
    QThread::msleep(300);
    const std::size_t from = pulse.recordedFrames();
    engine.playClip(flat(0.8f, 4410));
    const auto recorded = pulse.recording(from, audio::kEngineRate, 20'000);
    ASSERT_EQ(recorded.size(), std::size_t(audio::kEngineRate));
    EXPECT_GE(audio::peak(recorded, 0, recorded.size()), 0.7f) << "the sound after the return was not heard";
    EXPECT_EQ(engine.staleEvents(), 2);
    // Nothing at the stale clips' level ever came out of the new server.
    const auto all = pulse.recording(0, pulse.recordedFrames());
    for (std::size_t f = 0; f < all.size(); ++f)
        ASSERT_FALSE(all[f] > 0.2f && all[f] < 0.4f) << "a stale clip sounded at frame " << f;
}

}  // namespace
