// Whole tests rendered offline, in step with the test clock: every click is
// heard at the first frame of its beat's tick, and a stop leaves silence.
// At 44100 frames a second, tick t (1/60 s) begins exactly 735 t frames
// after tick 0.
#include <memory>

#include "EngineFixture.h"
#include "platform/audio/OfflineRenderer.h"
#include "platform/audio/SignalMeasure.h"

namespace {

using Integer = std::int64_t;

class HeardOnTheTick : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        listenFromNow();
    }
    // A fresh offline output whose frame 0 is heard as the present tick begins.
    void listenFromNow() {
        zero_ = now();
        heard.clear();
        audio::EngineConfig config;
        config.soundFont = "/nonexistent/none.sf2";  // the clicks alone
        config.notice = [](const std::string&) {};
        config.clock = [this] { return clock.nowMicros(); };
        config.offlineOriginMicros = tickStart(zero_);
        renderer_ = std::make_unique<audio::OfflineRenderer>(config);
        audio::setOutput(&renderer_->engine());
    }
    void TearDown() override {
        audio::setOutput(&audioLog);
        renderer_.reset();
        EngineFixture::TearDown();
    }
    // Moves the clock one tick at a time to `tick`, rendering as a stream
    // would: what has been heard is rendered, never more.
    void playTo(Integer tick) {
        while (now() < tick) {
            through(now());
            const Integer frames = 735 * (now() - zero_);
            const auto part = renderer_->render(frames - renderer_->position());
            heard.insert(heard.end(), part.left.begin(), part.left.end());
            clock.advanceToTick(now() + 1);
        }
    }
    // The first frame of each click heard, and its level (0.5 hi, 0.25 low).
    std::vector<std::pair<Integer, float>> clicksHeard() const {
        std::vector<std::pair<Integer, float>> out;
        for (std::size_t f : audio::onsets(heard, 0.1f, 100)) out.push_back({Integer(f), heard[f]});
        return out;
    }
    Integer zero_ = 0;  // frame 0 is heard as this tick begins
    std::vector<float> heard;
    std::unique_ptr<audio::OfflineRenderer> renderer_;
};

TEST_F(HeardOnTheTick, EveryClickOfATestAt180BeatsAMinuteStartsOnTheFrameOfItsTick) {
    for (bool listenplay : {false, true}) {
        SCOPED_TRACE(listenplay ? "listen and play" : "play through");
        listenFromNow();
        Window1& win = w();
        win.listenplay = listenplay;
        win.beatsinbar = 4;
        win.bars = 4;
        Module1::tickspeed = 20;  // 180 beats a minute: 20 ticks a beat, 80 a bar
        Module1::stlevel = Module1::level = 0;
        const Integer armed = now();
        clickStart();
        playTo(armed + 120 + (listenplay ? 9 : 5) * 80 + 40);
        ASSERT_FALSE(win.Timer1.Enabled()) << "the test did not end";
        // The count-in starts 120 ticks (2 s) after the arm; the test ends
        // 9 bars later in listen-and-play, 4 bars and 80 - 26 + 1 ticks
        // later in play-through (the page turn of the last bar, earlychange 80).
        const Integer O = armed + 120;
        const Integer end = listenplay ? O + 9 * 80 : O + 4 * 80 + 55;
        std::vector<std::pair<Integer, float>> want;
        for (Integer t = O; t < end; t += 20) want.push_back({735 * (t - zero_), (t - O) % 80 == 0 ? 0.5f : 0.25f});
        EXPECT_EQ(clicksHeard(), want);
        EXPECT_EQ(renderer_->engine().lateStarts(), 0);
        playTo(now() + 60);  // the next test starts in a fresh tick
    }
}

TEST_F(HeardOnTheTick, AStopWithClicksHandedOverLeavesSilence) {
    Window1& win = w();
    Module1::tickspeed = 20;
    const Integer armed = now();
    clickStart();
    // Stop 3 ticks before the third beat of the count-in: its click was
    // handed over already (the look-ahead is 40 ms, 2.4 ticks, plus a run).
    const Integer O = armed + 120;
    playTo(O + 37);
    clock.inject([&] { win.BevelButton1_Action(); });
    playTo(O + 200);
    std::vector<std::pair<Integer, float>> want = {{735 * (O - zero_), 0.5f}, {735 * (O + 20 - zero_), 0.25f}};
    EXPECT_EQ(clicksHeard(), want);
}

TEST_F(HeardOnTheTick, ALatePauseTimerStillStartsTheCountInInTheTickItWasDueIn) {
    Window1& win = w();
    Module1::tickspeed = 20;
    const Integer armed = now();
    clickStart();
    // The event loop was held up: the pause's timer fires 50 ms (3 ticks) late.
    win.prestarttimer.setEnabled(false);
    playTo(armed + 123);
    clock.inject([&] { win.prestarttimer_Action(); });
    EXPECT_EQ(Module1::startruntime, armed + 120);
    EXPECT_EQ(win.continuoustime, armed + 120);
    playTo(armed + 120 + 50);
    std::vector<std::pair<Integer, float>> want = {{735 * (armed + 120 - zero_), 0.5f},
                                                  {735 * (armed + 140 - zero_), 0.25f},
                                                  {735 * (armed + 160 - zero_), 0.25f}};
    EXPECT_EQ(clicksHeard(), want);
}

}  // namespace
