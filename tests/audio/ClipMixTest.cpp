// Clips mixed into the stream: several at once, exact to the frame, and
// always given back to the user-interface thread when done.
#include "platform/audio/ClipMixer.h"
#include "platform/audio/OfflineRenderer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using audio::Clip;
using audio::Output;

std::shared_ptr<const Clip> flat(float level, std::size_t frames, int rate = audio::kEngineRate) {
    auto c = std::make_shared<Clip>();
    c->samples.assign(2 * frames, level);
    c->sampleRate = rate;
    return c;
}

audio::EngineConfig clipsOnly() {
    audio::EngineConfig c;
    c.soundFont = "/nonexistent/none.sf2";
    c.notice = [](const std::string&) {};
    return c;
}

TEST(ClipMix, TwoClicksAddUpFromTheirFirstFrames) {
    audio::OfflineRenderer r(clipsOnly());
    const auto a = flat(0.25f, 100), b = flat(0.5f, 50);
    r.at(10, [&](Output& o) { o.playClip(a); o.playClip(b); });
    r.at(30, [&](Output& o) { o.playClip(b); });
    const auto out = r.render(200);
    EXPECT_EQ(out.left[9], 0.f);
    EXPECT_FLOAT_EQ(out.left[10], 0.75f);
    EXPECT_FLOAT_EQ(out.right[29], 0.75f);
    EXPECT_FLOAT_EQ(out.left[30], 1.25f);   // the same clip twice, overlapping
    EXPECT_FLOAT_EQ(out.left[60], 0.75f);   // the first b has ended
    EXPECT_FLOAT_EQ(out.left[80], 0.25f);
    EXPECT_FLOAT_EQ(out.left[109], 0.25f);
    EXPECT_EQ(out.left[110], 0.f);
}

TEST(ClipMix, ClipAtAnotherRateIsConvertedBeforePlaying) {
    audio::OfflineRenderer r(clipsOnly());
    r.at(0, [](Output& o) { o.playClip(flat(0.5f, 100, audio::kEngineRate / 2)); });
    const auto out = r.render(400);
    EXPECT_FLOAT_EQ(out.left[150], 0.5f);
    EXPECT_EQ(out.left[250], 0.f);
}

TEST(ClipMix, MoreClicksThanVoicesKeepTheNewestAndReleaseEveryClip) {
    audio::ClipMixer mixer;
    std::weak_ptr<const Clip> watch;
    std::vector<float> l(64), r(64);
    {
        const int count = audio::ClipMixer::kVoices + 8;
        for (int i = 0; i < count; ++i) {
            auto c = flat(1.f, 1000 - i);
            if (i == 0) watch = c;
            ASSERT_TRUE(mixer.play(c));
        }
        mixer.mix(l.data(), r.data(), 64);
        EXPECT_FLOAT_EQ(l[0], float(audio::ClipMixer::kVoices));
    }
    mixer.collect();
    EXPECT_TRUE(watch.expired()) << "a clip that gave way was not released";
    for (int i = 0; i < 20; ++i) mixer.mix(l.data(), r.data(), 64);
    mixer.collect();
    EXPECT_EQ(mixer.held(), 0u);
    EXPECT_FALSE(mixer.play(std::make_shared<Clip>())) << "an empty clip is not queued";
    EXPECT_FALSE(mixer.play(nullptr));
}

TEST(ClipMix, HandOverBetweenThreadsLosesNothingAndReleasesEverything) {
    // The user-interface thread plays clips while an audio thread mixes them:
    // every sample of every clip arrives once, and every clip is let go.
    audio::ClipMixer mixer;
    std::atomic<bool> stop{false};
    double mixed = 0;
    std::thread audioThread([&] {
        std::vector<float> l(64), r(64);
        while (!stop.load()) {
            std::fill(l.begin(), l.end(), 0.f);
            mixer.mix(l.data(), r.data(), 64);
            for (float v : l) mixed += v;
            std::this_thread::yield();
        }
        for (int i = 0; i < 100; ++i) {  // play out what is left
            std::fill(l.begin(), l.end(), 0.f);
            mixer.mix(l.data(), r.data(), 64);
            for (float v : l) mixed += v;
        }
    });
    std::weak_ptr<const Clip> last;
    double expected = 0;
    for (int i = 0; i < 3000; ++i) {
        auto c = flat(1.f, 16 + i % 40);
        last = c;
        // At most as many in flight as there are voices, so none gives way.
        while (mixer.held() >= std::size_t(audio::ClipMixer::kVoices)) {
            std::this_thread::yield();
            mixer.collect();
        }
        ASSERT_TRUE(mixer.play(c));
        expected += double(c->frames());
        if (i % 5 == 0) std::this_thread::yield();
    }
    // However long a busy machine keeps the audio thread waiting.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (mixer.held() > 0 && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        mixer.collect();
    }
    stop = true;
    audioThread.join();
    mixer.collect();
    EXPECT_EQ(mixer.held(), 0u);
    EXPECT_TRUE(last.expired());
    EXPECT_EQ(mixed, expected);
}

TEST(ClipMix, FullQueueRefusesWithoutHolding) {
    audio::ClipMixer mixer;  // nothing mixes: the queue fills up
    const auto c = flat(1.f, 10);
    int accepted = 0;
    for (int i = 0; i < 1000; ++i) accepted += mixer.play(c) ? 1 : 0;
    EXPECT_EQ(accepted, 256);
    EXPECT_EQ(mixer.held(), 256u);
}

}  // namespace
