// Sounds handed over ahead of their moments are heard at those moments, to
// the frame of the stream, however late each buffer is rendered; a sound
// asked for too late starts at once; immediate sounds start with the next
// buffer; a cancel leaves silence.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "platform/audio/SignalMeasure.h"
#include "platform/audio/SynthEngine.h"

namespace {

using audio::kEngineRate;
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

// Asks for each sound once the clock has come within `ahead` of its moment
// (negative: that long after it), as the test tick hands sounds over.
std::function<void(Engine&, std::int64_t)> askAhead(std::vector<std::int64_t> dues, std::vector<std::int64_t> ahead,
                                                    std::function<void(Engine&, std::int64_t)> ask) {
    auto next = std::make_shared<std::size_t>(0);
    return [=](Engine& e, std::int64_t now) {
        while (*next < dues.size() && dues[*next] - ahead[*next % ahead.size()] <= now) {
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

// The frame heard at a moment: the buffers are rendered on their nominal
// moments or later, so the earliest ones put frame f at kStart + f / rate.
std::int64_t frameOf(std::int64_t micros) { return ((micros - kStart) * kEngineRate + 500'000) / 1'000'000; }

TEST(ScheduledSound, ClicksAreHeardAtTheirMomentsToTheSample) {
    const auto dues = beats(8, 333'333);
    // Handed over 5 to 45 ms ahead, rendered up to 3 ms late.
    JitteryStream s(false);
    const auto out = s.run(kSettleBuffers + 2000, askAhead(dues, {45'000, 5'000, 20'000, 33'000, 9'000, 12'000, 40'000, 6'000},
                                            [](Engine& e, std::int64_t due) { e.playClipAt(click(), due); }));
    const auto found = audio::onsets(out, 0.1f, 100);
    ASSERT_EQ(found.size(), dues.size());
    for (std::size_t i = 0; i < found.size(); ++i)
        EXPECT_NEAR(double(found[i]), double(frameOf(dues[i])), 2.0) << "click " << i;
    EXPECT_EQ(s.engine->lateStarts(), 0);
}

TEST(ScheduledSound, ATooLateRequestStartsAtOnceAndIsCounted) {
    JitteryStream s(false, 0);
    const std::int64_t due = kStart + 50'000;
    const auto out = s.run(200, askAhead({due}, {-20'000}, [](Engine& e, std::int64_t d) { e.playClipAt(click(), d); }));
    const auto found = audio::onsets(out, 0.1f, 100);
    ASSERT_EQ(found.size(), 1u);
    const std::int64_t askedAt = frameOf(due + 20'000);
    EXPECT_GE(std::int64_t(found[0]), askedAt);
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

TEST(ScheduledSound, ACancelLeavesSilenceAndLaterSoundsStillPlay) {
    JitteryStream s(false);
    const std::int64_t due = kSettled;
    int buffer = 0;
    const auto out = s.run(kSettleBuffers + 1000, [&](Engine& e, std::int64_t now) {
        if (buffer == kSettleBuffers - 100) {
            for (int i = 0; i < 4; ++i) e.playClipAt(click(), due + i * 100'000);
        }
        if (buffer == kSettleBuffers + 100) e.cancelScheduled();  // after the first two, before the others
        if (buffer == kSettleBuffers + 200) e.playClipAt(click(), now + 50'000);
        ++buffer;
    });
    const auto found = audio::onsets(out, 0.1f, 100);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_NEAR(double(found[0]), double(frameOf(due)), 2.0);
    EXPECT_NEAR(double(found[1]), double(frameOf(due + 100'000)), 2.0);
    EXPECT_GT(found[2], std::size_t((kSettleBuffers + 200) * kBuffer));
}

constexpr double kAttackFrames = 64 + 140;

class ScheduledNote : public ::testing::Test {
protected:
    void SetUp() override {
        s = std::make_unique<JitteryStream>(true);
        if (!s->engine->hasSoundFont()) GTEST_SKIP() << "no General MIDI SoundFont installed";
        s->engine->selectInstrument(116);  // a wood block: short, starts from silence
    }
    std::unique_ptr<JitteryStream> s;
};

TEST_F(ScheduledNote, NotesAreHeardAtTheirMomentsWithinASynthesizerBlock) {
    const auto dues = beats(6, 250'000);
    const auto out = s->run(kSettleBuffers + 1200, askAhead(dues, {8000, 30'000, 3000, 19'900, 5000, 41'000}, [](Engine& e, std::int64_t due) {
                                e.allNotesOffAt(due);
                                e.playNoteAt(76, 120, due);
                            }));
    const auto found = audio::onsets(out, 0.01f, 2000);
    ASSERT_EQ(found.size(), dues.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        // The note starts at the synthesizer's next 64-frame block and needs
        // its attack (up to about 3 ms) to reach the threshold.
        EXPECT_GE(double(found[i]), double(frameOf(dues[i])) - 2) << "note " << i;
        EXPECT_LE(double(found[i]), double(frameOf(dues[i])) + kAttackFrames) << "note " << i;
        if (i > 0) EXPECT_NEAR(double(found[i] - found[0]), double(frameOf(dues[i]) - frameOf(dues[0])), 64.0 + 2) << i;
    }
    EXPECT_EQ(s->engine->lateStarts(), 0);
}

TEST_F(ScheduledNote, ACancelDropsAQueuedNoteAndAnAllNotesOffNowDoesNot) {
    // A note is handed over for 50 ms; 2 buffers later comes a cancel (a
    // stop: the note must never start, a later one still does) or an
    // all-notes-off at once (a tap: the queued note is still to come).
    struct Case {
        const char* what;
        std::function<void(Engine&)> act;
        bool heardAtItsMoment;
    };
    const std::int64_t due = kStart + 50'000;
    for (const Case& c : {Case{"cancel", [](Engine& e) { e.cancelScheduled(); }, false},
                          Case{"all notes off", [](Engine& e) { e.allNotesOff(); }, true}}) {
        SCOPED_TRACE(c.what);
        JitteryStream stream(true);
        stream.engine->selectInstrument(116);
        int buffer = 0;
        const auto out = stream.run(400, [&](Engine& e, std::int64_t) {
            if (buffer == 10) e.playNoteAt(76, 120, due);
            if (buffer == 12) c.act(e);
            if (buffer == 300) e.playNoteAt(76, 120, due + 500'000);  // a later start
            ++buffer;
        });
        const auto found = audio::onsets(out, 0.01f, 2000);
        ASSERT_EQ(found.size(), c.heardAtItsMoment ? 2u : 1u);
        if (c.heardAtItsMoment) {
            EXPECT_GE(double(found[0]), double(frameOf(due)) - 2);
            EXPECT_LE(double(found[0]), double(frameOf(due)) + kAttackFrames);
        }
        EXPECT_GT(found.back(), std::size_t(300 * kBuffer)) << "the later note";
    }
}

}  // namespace
