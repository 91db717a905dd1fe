// The streams' life on a private PulseAudio server: they rest while nothing
// sounds and open again for the next sound, which still plays (a sound
// still ringing keeps them open); a server that goes away while they run is
// noticed, retried away from the user-interface thread, and once it is back
// nothing asked for while it was gone sounds.
#include "HeadlessPulse.h"
#include "support/WaitUntil.h"
#include "platform/audio/SignalMeasure.h"
#include "platform/audio/SynthEngine.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

namespace {

std::shared_ptr<const audio::Clip> flat(float level, int frames) {
    auto c = std::make_shared<audio::Clip>();
    c->samples.assign(std::size_t(2 * frames), level);
    return c;
}

// Clips alone, through the private server only.
audio::EngineConfig clipsThroughPulse(int idleMillis) {
    audio::EngineConfig config;
    config.backends = {"pulseaudio"};
    config.soundFont = "/nonexistent/none.sf2";
    config.notice = [](const std::string&) {};
    config.idleMillis = idleMillis;
    return config;
}

TEST(RestingStream, ClosesWhenNothingSoundsAndOpensForTheNextSound) {
    if (!HeadlessPulse::installed()) GTEST_SKIP() << "pulseaudio or parec is not installed";
    HeadlessPulse pulse;
    ASSERT_TRUE(pulse.start() && pulse.startRecording()) << "the headless PulseAudio server did not start";
    audio::SynthEngine engine(clipsThroughPulse(300));
    ASSERT_TRUE(engine.streaming());

    // A clip two seconds long keeps the stream open while it sounds.
    engine.playClip(flat(0.5f, 2 * audio::kEngineRate));
    EXPECT_FALSE(waitUntil([&] { return !engine.streaming(); }, 1500)) << "closed while a clip sounded";
    ASSERT_TRUE(waitUntil([&] { return !engine.streaming(); }, 8000)) << "still open long after the last sound";
    EXPECT_FALSE(engine.silent());

    // The next sound opens it again and is heard.
    const std::size_t from = pulse.recordedFrames();
    engine.playClip(flat(0.5f, audio::kEngineRate / 10));
    EXPECT_TRUE(waitUntil([&] { return engine.streaming(); }, 5000)) << "the next sound did not open the streams";
    const auto recorded = pulse.recording(from, audio::kEngineRate, 20000);
    EXPECT_GE(audio::peak(recorded, 0, recorded.size()), 0.3f) << "the sound after the rest was not heard";

    // Arming a test opens it before the first click.
    ASSERT_TRUE(waitUntil([&] { return !engine.streaming(); }, 8000));
    engine.wake();
    EXPECT_TRUE(waitUntil([&] { return engine.streaming(); }, 5000)) << "arming a test did not open the streams";
}

TEST(LostServer, IsNoticedAndTheStreamsOpenAgainWithNothingStale) {
    if (!HeadlessPulse::installed()) GTEST_SKIP() << "pulseaudio or parec is not installed";
    HeadlessPulse pulse;
    ASSERT_TRUE(pulse.start() && pulse.startRecording()) << "the headless PulseAudio server did not start";
    audio::SynthEngine engine(clipsThroughPulse(0));  // the streams stay wanted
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
