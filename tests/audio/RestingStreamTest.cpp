// The stream rests while nothing sounds and opens again for the next sound,
// which still plays; a sound that is still ringing keeps it open.
#include "HeadlessPulse.h"
#include "support/WaitUntil.h"
#include "platform/audio/SignalMeasure.h"
#include "platform/audio/SynthEngine.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

std::shared_ptr<const audio::Clip> flat(float level, int frames) {
    auto c = std::make_shared<audio::Clip>();
    c->samples.assign(std::size_t(2 * frames), level);
    return c;
}

TEST(RestingStream, ClosesWhenNothingSoundsAndOpensForTheNextSound) {
    if (!HeadlessPulse::installed()) GTEST_SKIP() << "pulseaudio or parec is not installed";
    HeadlessPulse pulse;
    ASSERT_TRUE(pulse.start() && pulse.startRecording()) << "the headless PulseAudio server did not start";
    audio::EngineConfig config;
    config.backends = {"pulseaudio"};
    config.soundFont = "/nonexistent/none.sf2";
    config.notice = [](const std::string&) {};
    config.idleMillis = 300;
    audio::SynthEngine engine(config);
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

}  // namespace
