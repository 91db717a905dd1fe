// Clips mixed into the stream: several at once, exact to the frame, and
// always given back to the user-interface thread when done.
#include "platform/audio/ClipMixer.h"
#include "platform/audio/OfflineRenderer.h"
#include "platform/audio/SignalMeasure.h"
#include "platform/audio/SoundSchedule.h"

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

// One stream's clips: the schedule that queues them and the mixer that
// plays them, on an exact clock (frame f is heard at f / 44100 s).
struct ClipLane {
    ClipLane() { clock.setExact(0); }
    bool play(std::shared_ptr<const Clip> c, std::int64_t due = audio::kNow) {
        const Clip* held = mixer.hold(std::move(c));
        if (!held) return false;
        if (schedule.push({audio::SoundEvent::Kind::Clip, 0, 0, held, due, 0})) return true;
        mixer.unhold(held);
        return false;
    }
    // Renders `frames` frames at moment `now` (the events were asked for at 0).
    void mix(float* l, float* r, int frames, std::int64_t now = 0) {
        schedule.render(mixer, l, r, frames, frame, clock, now);
        frame += frames;
    }
    audio::SoundSchedule schedule;
    audio::ClipMixer mixer;
    audio::StreamClock clock;
    std::int64_t frame = 0;
};

TEST(ClipMix, MoreClicksThanVoicesKeepTheNewestAndReleaseEveryClip) {
    ClipLane lane;
    std::weak_ptr<const Clip> watch;
    std::vector<float> l(64), r(64);
    {
        const int count = audio::ClipMixer::kVoices + 8;
        for (int i = 0; i < count; ++i) {
            auto c = flat(1.f, 1000 - i);
            if (i == 0) watch = c;
            ASSERT_TRUE(lane.play(c));
        }
        lane.mix(l.data(), r.data(), 64);
        EXPECT_FLOAT_EQ(l[0], float(audio::ClipMixer::kVoices));
    }
    lane.mixer.collect();
    EXPECT_TRUE(watch.expired()) << "a clip that gave way was not released";
    for (int i = 0; i < 20; ++i) lane.mix(l.data(), r.data(), 64);
    lane.mixer.collect();
    EXPECT_EQ(lane.mixer.held(), 0u);
    EXPECT_FALSE(lane.play(std::make_shared<Clip>())) << "an empty clip is not queued";
    EXPECT_FALSE(lane.play(nullptr));
}

TEST(ClipMix, HandOverBetweenThreadsLosesNothingAndReleasesEverything) {
    // The user-interface thread plays clips while a render thread mixes them:
    // every sample of every clip arrives once, and every clip is let go.
    ClipLane lane;
    std::atomic<bool> stop{false};
    double mixed = 0;
    std::thread renderThread([&] {
        std::vector<float> l(64), r(64);
        while (!stop.load()) {
            std::fill(l.begin(), l.end(), 0.f);
            lane.mix(l.data(), r.data(), 64);
            for (float v : l) mixed += v;
            std::this_thread::yield();
        }
        for (int i = 0; i < 100; ++i) {  // play out what is left
            std::fill(l.begin(), l.end(), 0.f);
            lane.mix(l.data(), r.data(), 64);
            for (float v : l) mixed += v;
        }
    });
    std::weak_ptr<const Clip> last;
    double expected = 0;
    for (int i = 0; i < 3000; ++i) {
        auto c = flat(1.f, 16 + i % 40);
        last = c;
        // At most as many in flight as there are voices, so none gives way.
        while (lane.mixer.held() >= std::size_t(audio::ClipMixer::kVoices)) {
            std::this_thread::yield();
            lane.mixer.collect();
        }
        ASSERT_TRUE(lane.play(c));
        expected += double(c->frames());
        if (i % 5 == 0) std::this_thread::yield();
    }
    // However long a busy machine keeps the render thread waiting.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (lane.mixer.held() > 0 && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        lane.mixer.collect();
    }
    stop = true;
    renderThread.join();
    lane.mixer.collect();
    EXPECT_EQ(lane.mixer.held(), 0u);
    EXPECT_TRUE(last.expired());
    EXPECT_EQ(mixed, expected);
}

TEST(ClipMix, StartsThatWaitedLongPastTheirMomentAreDroppedAndReleased) {
    // Asked for at 0, taken only 300 ms later (the stream was closed or
    // lost): an immediate clip and one due at 50 ms never sound; one due
    // after the present still does.
    ClipLane lane;
    std::weak_ptr<const Clip> watch;
    {
        auto stale = flat(0.5f, 10);
        watch = stale;
        ASSERT_TRUE(lane.play(stale));
        ASSERT_TRUE(lane.play(flat(0.5f, 10), 50'000));
        ASSERT_TRUE(lane.play(flat(0.25f, 10), 310'000));
    }
    std::vector<float> l(std::size_t(audio::kEngineRate), 0.f), r(l.size(), 0.f);
    lane.frame = 300 * audio::kEngineRate / 1000;  // the frame heard at 300 ms
    lane.mix(l.data(), r.data(), int(l.size()), 300'000);
    EXPECT_EQ(lane.schedule.stale(), 2);
    EXPECT_EQ(audio::peak(l, 0, l.size()), 0.25f);
    EXPECT_EQ(l[441], 0.25f);  // 10 ms in: the clip due at 310 ms
    lane.mixer.collect();
    EXPECT_TRUE(watch.expired()) << "a dropped clip was not given back";
}

TEST(ClipMix, AFullQueueDropsTheNewestCountsItAndPlaysTheRestInOrder) {
    // Nothing renders while the queue fills: every clip is due at its own
    // frame, one frame long, at a level that names it.
    ClipLane lane;
    const int asked = int(audio::SoundSchedule::kCapacity) + 5;
    std::vector<std::shared_ptr<const Clip>> clips;
    int accepted = 0;
    for (int i = 0; i < asked; ++i) {
        clips.push_back(flat(float(i + 1), 1));
        // Frame 2i is heard at 2i / 44100 s.
        accepted += lane.play(clips.back(), std::int64_t(2 * i) * 1'000'000 / audio::kEngineRate + 1) ? 1 : 0;
    }
    EXPECT_EQ(accepted, int(audio::SoundSchedule::kCapacity));
    EXPECT_EQ(lane.schedule.dropped(), 5);
    std::vector<float> l(std::size_t(2 * asked + 64)), r(l.size());
    lane.mix(l.data(), r.data(), int(l.size()));
    for (int i = 0; i < int(audio::SoundSchedule::kCapacity); ++i) ASSERT_EQ(l[std::size_t(2 * i)], float(i + 1)) << i;
    for (std::size_t f = 2 * audio::SoundSchedule::kCapacity; f < l.size(); ++f) ASSERT_EQ(l[f], 0.f) << f;
    lane.mixer.collect();
    EXPECT_EQ(lane.mixer.held(), 0u);
}

}  // namespace
