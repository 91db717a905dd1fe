// Sounds due at known moments start at those moments' frames of the stream,
// however late each buffer is rendered and each request is made; immediate
// sounds still start with the next buffer.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "platform/audio/SignalMeasure.h"
#include "platform/audio/SynthEngine.h"

namespace {

using audio::kEngineRate;
using audio::kScheduleDelayMicros;
using Engine = audio::SynthEngine;

constexpr int kBuffer = 64;
constexpr std::int64_t kStart = 7'000'000;  // microseconds

std::shared_ptr<const audio::Clip> click() {
    auto c = std::make_shared<audio::Clip>();
    c->samples.assign(2 * 40, 0.5f);
    return c;
}

// A stream on a made-up clock: buffer b is rendered at its nominal moment
// plus a random scheduling delay of up to `lateMicros`; before each buffer
// `ask` may ask for sounds, at the clock's present.
class JitteryStream {
public:
    explicit JitteryStream(bool withSoundFont, std::int64_t lateMicros = 3000) : late_(0, lateMicros) {
        audio::EngineConfig c;
        c.offline = true;
        if (!withSoundFont) c.soundFont = "/nonexistent/none.sf2";
        c.notice = [](const std::string&) {};
        c.clock = [this] { return now_; };
        engine = std::make_unique<Engine>(c);
    }
    std::vector<float> run(int buffers, const std::function<void(Engine&, std::int64_t now)>& ask) {
        std::vector<float> out, left(kBuffer), right(kBuffer);
        for (int b = 0; b < buffers; ++b) {
            now_ = kStart + std::int64_t(double(b) * kBuffer * 1e6 / kEngineRate) + late_(rng_);
            ask(*engine, now_);
            std::fill(left.begin(), left.end(), 0.f);
            std::fill(right.begin(), right.end(), 0.f);
            engine->render(left.data(), right.data(), kBuffer);
            out.insert(out.end(), left.begin(), left.end());
        }
        return out;
    }
    std::unique_ptr<Engine> engine;

private:
    std::int64_t now_ = kStart;
    std::mt19937 rng_{11};
    std::uniform_int_distribution<std::int64_t> late_;
};

// Asks for each sound once the clock is `lateMicros` past its due moment,
// as the test tick asks up to a run after a beat's tick.
std::function<void(Engine&, std::int64_t)> askWhenDue(std::vector<std::int64_t> dues, std::vector<std::int64_t> late,
                                                      std::function<void(Engine&, std::int64_t)> ask) {
    auto next = std::make_shared<std::size_t>(0);
    return [=](Engine& e, std::int64_t now) {
        while (*next < dues.size() && dues[*next] + late[*next % late.size()] <= now) {
            ask(e, dues[*next]);
            ++*next;
        }
    };
}

// From two seconds after the stream started (it opens when a test is
// armed, two seconds before the count-in).
constexpr std::int64_t kSettled = kStart + 2'000'000;
constexpr int kSettleBuffers = 1400;

std::vector<std::int64_t> beats(int count, std::int64_t periodMicros) {
    std::vector<std::int64_t> v;
    for (int i = 0; i < count; ++i) v.push_back(kSettled + i * periodMicros);
    return v;
}

std::int64_t framesOf(std::int64_t micros) { return (micros * kEngineRate + 500'000) / 1'000'000; }

TEST(ScheduledSound, ClicksStartTheirDueMomentsApartToTheSample) {
    const auto dues = beats(8, 333'333);
    // Asked anywhere from at once to 10 ms after the beat, rendered up to 3 ms late.
    JitteryStream s(false);
    const auto out = s.run(kSettleBuffers + 2000, askWhenDue(dues, {0, 9700, 4100, 2000, 7300, 500, 10'000, 6000},
                                            [](Engine& e, std::int64_t due) { e.playClipAt(click(), due); }));
    const auto found = audio::onsets(out, 0.1f, 100);
    ASSERT_EQ(found.size(), dues.size());
    for (std::size_t i = 1; i < found.size(); ++i)
        EXPECT_NEAR(double(found[i] - found[0]), double(framesOf(dues[i] - dues[0])), 1.0) << "click " << i;
    EXPECT_EQ(s.engine->lateStarts(), 0);
    // The delay: the first click sounds kScheduleDelayMicros after its
    // moment, counted from the stream's earliest buffer (rendered on time or
    // up to 3 ms late).
    const double firstMs = double(found[0]) * 1000.0 / kEngineRate - double(dues[0] - kStart) / 1000.0;
    EXPECT_GE(firstMs, kScheduleDelayMicros / 1000.0 - 3.1);
    EXPECT_LE(firstMs, kScheduleDelayMicros / 1000.0 + 0.1);
}

TEST(ScheduledSound, ATooLateRequestStartsAtOnceAndIsCounted) {
    JitteryStream s(false, 0);
    const std::int64_t due = kStart + 50'000;
    std::int64_t askedAt = 0;
    const auto out = s.run(200, askWhenDue({due}, {kScheduleDelayMicros + 20'000}, [&](Engine& e, std::int64_t d) {
                               askedAt = framesOf(d + kScheduleDelayMicros + 20'000 - kStart);
                               e.playClipAt(click(), d);
                           }));
    const auto found = audio::onsets(out, 0.1f, 100);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_GE(std::int64_t(found[0]), askedAt - kBuffer);
    EXPECT_LE(std::int64_t(found[0]), askedAt + kBuffer);
    EXPECT_EQ(s.engine->lateStarts(), 1);
}

TEST(ScheduledSound, ImmediateSoundsStartWithTheNextBuffer) {
    JitteryStream s(false);
    int buffer = 0;
    const auto out = s.run(100, [&](Engine& e, std::int64_t) {
        if (buffer++ == 40) e.playClip(click());
    });
    const auto found = audio::onsets(out, 0.1f, 100);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], std::size_t(40 * kBuffer));
}

class ScheduledNote : public ::testing::Test {
protected:
    void SetUp() override {
        s = std::make_unique<JitteryStream>(true);
        if (!s->engine->hasSoundFont()) GTEST_SKIP() << "no General MIDI SoundFont installed";
        s->engine->selectInstrument(116);  // a wood block: short, starts from silence
    }
    std::unique_ptr<JitteryStream> s;
};

TEST_F(ScheduledNote, NotesStartTheirDueMomentsApartWithinASynthesizerBlock) {
    const auto dues = beats(6, 250'000);
    const auto out = s->run(kSettleBuffers + 1200, askWhenDue(dues, {8000, 0, 3000, 9900, 5000, 1000}, [](Engine& e, std::int64_t due) {
                                e.playNoteAt(76, 0, due);
                                e.playNoteAt(76, 120, due);
                            }));
    const auto found = audio::onsets(out, 0.01f, 2000);
    ASSERT_EQ(found.size(), dues.size());
    for (std::size_t i = 1; i < found.size(); ++i)
        EXPECT_NEAR(double(found[i] - found[0]), double(framesOf(dues[i] - dues[0])), 64.0 + 2) << "note " << i;
    EXPECT_EQ(s->engine->lateStarts(), 0);
}

TEST_F(ScheduledNote, ANoteEndedNowNeverStartsLater) {
    // A stop switches every note off at once: a start still waiting for its
    // moment must not sound after it.
    const std::int64_t due = kStart + 50'000;
    int buffer = 0;
    const auto out = s->run(400, [&](Engine& e, std::int64_t) {
        if (buffer == 10) e.playNoteAt(76, 120, due);
        if (buffer == 12) e.playNote(76, 0);
        if (buffer == 300) e.playNoteAt(76, 120, due + 500'000);  // a later start sounds again
        ++buffer;
    });
    const auto found = audio::onsets(out, 0.01f, 2000);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_GT(found[0], std::size_t(300 * kBuffer));
}

}  // namespace
