// Without an audio device or a SoundFont the engine runs silent, says so
// once, and every call still works.
#include "platform/audio/OfflineRenderer.h"
#include "platform/audio/SoundFontChoice.h"

#include "HeadlessPulse.h"
#include <gtest/gtest.h>

#include <set>

namespace {

using audio::EngineConfig;
using audio::SynthEngine;

TEST(SilentEngine, NoDeviceMeansSilentModeWithOneNotice) {
    std::vector<std::string> notices;
    EngineConfig c;
    c.backends = {"no-such-backend"};
    // Captured by reference: the list is declared outside the engine's block, so it outlives the
    // engine and also catches a notice sent while the engine is being destroyed.
    c.notice = [&](const std::string& line) { notices.push_back(line); };
    {
        SynthEngine engine(c);
        audio::setOutput(&engine);
        EXPECT_TRUE(engine.silent());
        EXPECT_FALSE(engine.streaming());
        EXPECT_EQ(engine.backend(), "");
        auto clip = std::make_shared<audio::Clip>();
        clip->samples.assign(200, 0.5f);
        // The rounds alternate between two instruments. The last one, i = 999, is odd and selects
        // 16385, so that is the number expected after the loop although no device took the calls.
        for (int i = 0; i < 1000; ++i) {  // more than any queue holds
            audio::output().selectInstrument(i % 2 ? 16385 : 5);
            audio::output().playNote(60, 100);
            audio::output().playClip(clip);
        }
        EXPECT_EQ(engine.instrument(), 16385);
    }
    EXPECT_EQ(&audio::output(), &audio::output()) << "still usable";
    // Counted after 3000 calls and the engine's end, so a notice repeated per call would show
    // here.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("no audio output"), std::string::npos) << notices[0];
    EXPECT_NE(notices[0].find("no-such-backend"), std::string::npos) << notices[0];
}

TEST(OneStreamDevice, TheShortStreamCarriesTheClicksToo) {
    // SDL's dummy driver opens one device only: the clicks cannot have a
    // stream of their own, and the engine still has sound.
    ScopedEnv dummy("SDL_AUDIODRIVER", "dummy");
    EngineConfig c;
    c.backends = {"sdl2"};
    c.soundFont = "/nonexistent/none.sf2";
    c.notice = [](const std::string&) {};
    SynthEngine engine(c);
    ASSERT_FALSE(engine.silent()) << "no stream opened on SDL's dummy driver";
    EXPECT_TRUE(engine.streaming());
    EXPECT_FALSE(engine.clicksApart());
    EXPECT_EQ(engine.backend(), "sdl2");
}

TEST(SilentEngine, UnreachableSoundServerFallsThroughEveryBackendQuietly) {
    ScopedEnv nowhere("PULSE_SERVER", "unix:/nonexistent/beatlark/native");
    std::vector<std::string> notices;
    EngineConfig c;  // the default backends
    c.notice = [&](const std::string& line) { notices.push_back(line); };
    ::testing::internal::CaptureStderr();
    {
        SynthEngine engine(c);
        // Another backend may still find a device on this machine, and then the silent path cannot
        // be tested. The capture is ended before the skip, because googletest allows one stderr
        // capture at a time and the next test to start one would abort.
        if (engine.streaming()) {
            ::testing::internal::GetCapturedStderr();
            GTEST_SKIP() << "this machine has a sound device: " << engine.backend();
        }
        EXPECT_TRUE(engine.silent());
        engine.playNote(60, 100);
    }
    // Read after the engine's block has closed, so whatever is printed while the engine shuts down
    // counts too.
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, "") << "libraries printed on their own";
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("pulseaudio, alsa, sdl2"), std::string::npos) << notices[0];
}

TEST(SilentEngine, DestroyingTheInstalledEngineRestoresTheSilentOutput) {
    EngineConfig c;
    c.backends = {};
    c.notice = [](const std::string&) {};
    auto engine = std::make_unique<SynthEngine>(c);
    audio::setOutput(engine.get());
    // The engine is destroyed while still installed and setOutput is not called again, so its end
    // alone has to put the silent output back.
    engine.reset();
    audio::output().playNote(60, 100);  // the silent output, not a dangling engine
    SUCCEED();
}

TEST(SilentEngine, MissingSoundFontSilencesNotesButNotClips) {
    std::vector<std::string> notices;
    EngineConfig c;
    c.soundFont = "/nonexistent/gm.sf2";
    c.notice = [&](const std::string& line) { notices.push_back(line); };
    audio::OfflineRenderer r(c);
    EXPECT_FALSE(r.engine().hasSoundFont());
    auto clip = std::make_shared<audio::Clip>();
    // Samples are interleaved left and right: 200 of them are 100 frames, so the clip fills frames
    // 0 to 99. From frame 100 on the output must be exactly zero, which a sounding note would
    // break.
    clip->samples.assign(200, 0.5f);
    r.at(0, [&](audio::Output& o) { o.selectInstrument(3); o.playNote(60, 100); o.playClip(clip); });
    const auto out = r.render(400);
    EXPECT_FLOAT_EQ(out.left[0], 0.5f);
    EXPECT_EQ(audio::peak(out.left, 100, 400), 0.f);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("/nonexistent/gm.sf2"), std::string::npos) << notices[0];
}

TEST(SoundFontChoice, FirstReadableInOrder) {
    const std::string debian = "/usr/share/sounds/sf2/default-GM.sf2";
    const std::string fluid = "/opt/fluid/default.sf2";
    const std::string r3 = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
    const std::string tim = "/usr/share/sounds/sf2/TimGM6mb.sf2";
    struct Case { std::set<std::string> present; std::string fluidDefault, expected; };
    // The rows take away the best choice one at a time, which fixes the order: debian, the given
    // default, r3, tim. An empty default is passed over (the fourth row gives r3), and a font at
    // some other path is not found, so the result is empty.
    const Case cases[] = {
        {{debian, fluid, r3, tim}, fluid, debian},
        {{fluid, r3, tim}, fluid, fluid},
        {{r3, tim}, fluid, r3},
        {{r3, tim}, "", r3},
        {{tim}, fluid, tim},
        {{}, fluid, ""},
        {{"/elsewhere.sf2"}, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(audio::chooseSoundFont(c.fluidDefault, [&](const std::string& p) { return c.present.count(p) > 0; }),
                  c.expected);
}

}  // namespace
