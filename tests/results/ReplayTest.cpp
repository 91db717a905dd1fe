// The replay on the test clock: the button's toggle, the taps sounded at the
// current tempo, the metronome, and the ways a replay ends.
#include "ResultsFixture.h"
#include "platform/Scheduler.h"
#include "platform/audio/Sound.h"

namespace {

class ReplayTest : public ResultsFixture {
protected:
    Window1& w() { return *window; }

    void SetUp() override {
        ResultsFixture::SetUp();
        openWindow();
        clock.advanceMs(1000);  // past the all-notes-off after opening
        audioLog.clear();
    }

    // Starts a replay of the key at the current tempo; returns its first tick.
    std::int64_t startReplay() {
        results();
        audioLog.clear();
        clickReplayButton();
        return w().continuoustime;
    }

    // The first microsecond of tick t, written out: t / 60 s, rounded up.
    static std::int64_t tickStart(std::int64_t t) { return (t * 50'000 + 2) / 3; }
    // The moments of `ticks` after `start`, as the output is to hear them.
    static std::vector<std::optional<std::int64_t>> moments(std::int64_t start, std::vector<std::int64_t> ticks) {
        std::vector<std::optional<std::int64_t>> out;
        for (std::int64_t t : ticks) out.push_back(tickStart(start + t));
        return out;
    }

    // The clicks in order: 'h' for hi, 'l' for low.
    std::string clicks() const {
        std::string out;
        for (const audio::Clip* c : audioLog.clips()) out += c == &res::hi()->clip() ? 'h' : c == &res::low()->clip() ? 'l' : '?';
        return out;
    }

    bool replayRunning() { return resultswin::current()->BevelButton1->Icon() == res::smallstop(); }
};

TEST_F(ReplayTest, StartResetsTheStatePlaysTheDownbeatAndDisablesTheTempo) {
    fillKey({{0, "2", "2", 0}});
    w().lastnotesounded = 5, w().notecount = 3, w().pagenumber = 2, w().startofnote = 4;
    w().notessofar = 7, w().notesplayedsofar = 7, w().lastticktime = 9, w().newtick = 9;
    Module1::metcount = 2, Module1::allnotes = 3, Module1::countin = false;
    const std::int64_t clickedAt = now();
    const std::int64_t start = startReplay();
    // The replay begins in the first tick that lies the look-ahead (40 ms
    // for an output that needs no lead of its own) ahead of the click, so
    // that its downbeat is heard on its tick.
    EXPECT_EQ(start, clickedAt + 2);
    EXPECT_EQ(Module1::startruntime, start);
    EXPECT_TRUE(replayRunning());
    EXPECT_FALSE(w().Slider1->isEnabled());
    EXPECT_TRUE(w().replaytimer.Enabled());
    EXPECT_TRUE(Module1::countin);
    for (auto v : {w().lastnotesounded, w().notecount, w().pagenumber, w().startofnote, w().notessofar,
                   w().notesplayedsofar, w().lastticktime, w().newtick, Module1::metcount, Module1::allnotes})
        EXPECT_EQ(v, 0);
    EXPECT_EQ(clicks(), "h");
    EXPECT_EQ(audioLog.clipDues(), moments(start, {0}));
    EXPECT_TRUE(audioLog.notesOn().empty());  // row 0's tap is two ticks after the downbeat
}

TEST_F(ReplayTest, TapsSoundAtTheirTimesRetimedToTheCurrentTempo) {
    // Recorded at 60 ticks per beat, replayed at 30.
    fillKey({{0, "0", "0", 1}, {60, "61", "61", 2}, {90, "90", "90", 6}});
    Module1::tickspeed = 30;
    const std::int64_t start = startReplay();
    clock.advanceMs(1000);
    EXPECT_EQ(audioLog.notesOn(), (std::vector<int>{62, 64, 72}));
    // Each is handed over ahead and heard as its tick begins.
    EXPECT_EQ(audioLog.noteOnDues(), moments(start, {0, 30, 45}));
    const auto handed = audioLog.noteOnTimes();
    ASSERT_EQ(handed.size(), 3u);
    const std::vector<std::int64_t> taps{0, 30, 45};
    for (std::size_t i = 0; i < 3; ++i) EXPECT_LT(handed[i], start + taps[i]) << "row " << i;
    // Every row sounds after all notes were switched off, at velocity 120.
    const auto notes = audioLog.notes();
    ASSERT_GE(notes.size(), 129u);
    EXPECT_EQ(notes[127], std::make_pair(127, 0));
    EXPECT_EQ(notes[128], std::make_pair(62, 120));
}

TEST_F(ReplayTest, RowsDueTogetherSoundOnConsecutiveRuns) {
    fillKey({{60, "60", "60", 0}, {60, "60", "60", 4}});
    audioLog.setClock([this] { return clock.nowMicros(); });
    startReplay();
    clock.advanceMs(2000);
    // They sound 10 ms apart, as on consecutive runs, the first as its tick begins.
    const auto dues = audioLog.noteOnDues();
    ASSERT_EQ(dues.size(), 2u);
    EXPECT_EQ(dues[0], tickStart(w().continuoustime + 60));
    EXPECT_EQ(dues[1], tickStart(w().continuoustime + 60) + 10'000);
    EXPECT_EQ(audioLog.notesOn(), (std::vector<int>{60, 67}));
}

TEST_F(ReplayTest, EndAfterTheLastRowGivesTheTempoBackAndSilencesLater) {
    fillKey({{0, "0", "0", 0}, {60, "62", "62", 3}});
    const std::int64_t start = startReplay();
    clock.advanceMs(2000);
    EXPECT_EQ(audioLog.noteOnDues(), moments(start, {0, 62}));
    EXPECT_EQ(audioLog.cancels().size(), 1u) << "the end drops the clicks handed over";
    EXPECT_FALSE(w().replaytimer.Enabled());
    EXPECT_FALSE(replayRunning());
    EXPECT_TRUE(w().Slider1->isEnabled());
    // All notes go off 500 ms after the last row sounded.
    const auto& ev = audioLog.events();
    ASSERT_FALSE(ev.empty());
    EXPECT_EQ(ev.back().kind, audio::RecordingOutput::Kind::Note);
    EXPECT_EQ(ev.back().value, 127);
    EXPECT_EQ(ev.back().time - start, 62 + 30);
}

TEST_F(ReplayTest, AMissedNoteEndsTheReplayThereWithTheTempoUsableAgain) {
    fillKey({{0, "1", "1", 0}, {60, "", "", 2}, {120, "120", "120", 5}});
    startReplay();
    clock.advanceMs(3000);
    EXPECT_EQ(audioLog.notesOn(), (std::vector<int>{60}));
    EXPECT_EQ(w().lastnotesounded, 1);
    EXPECT_FALSE(w().replaytimer.Enabled());
    EXPECT_FALSE(replayRunning());
    EXPECT_TRUE(w().Slider1->isEnabled());
    EXPECT_EQ(audioLog.notesOff().size() % 128, 0u);  // the all-notes-off ran
    EXPECT_GE(audioLog.notesOff().size(), 256u);
}

TEST_F(ReplayTest, AnEmptyAnswerKeyEndsAtTheFirstTickWithoutASound) {
    fillKey({});
    startReplay();
    clock.advanceMs(20);
    EXPECT_FALSE(replayRunning());
    EXPECT_TRUE(w().Slider1->isEnabled());
    EXPECT_TRUE(audioLog.notesOn().empty());
    EXPECT_EQ(clicks(), "h");
}

TEST_F(ReplayTest, MetronomeClicksTheBarsAtTheCurrentTempo) {
    w().beatsinbar = 3;
    Module1::tickspeed = 30;
    fillKey({{0, "0", "0", 0}, {600, "600", "600", 0}}, 30);
    const std::int64_t start = startReplay();
    clock.advanceToTick(start + 30 * 6 + 1);
    EXPECT_EQ(clicks(), "hllhllh");
    EXPECT_FALSE(Module1::countin);
    // Every click is heard as its beat's tick begins.
    EXPECT_EQ(audioLog.clipDues(), moments(start, {0, 30, 60, 90, 120, 150, 180}));
}

TEST_F(ReplayTest, CountInLastsTheFirstBar) {
    fillKey({{0, "0", "0", 0}, {600, "600", "600", 0}});
    const std::int64_t start = startReplay();
    clock.advanceToTick(start + 4 * 60 - 1);
    EXPECT_TRUE(Module1::countin);
    clock.advanceToTick(start + 4 * 60);
    clock.advanceMs(10);  // the first run in that tick
    EXPECT_FALSE(Module1::countin);
}

TEST_F(ReplayTest, SecondClickStopsAndEndsTheNoteSoundedLast) {
    fillKey({{0, "0", "0", 3}, {600, "600", "600", 0}});
    startReplay();
    clock.advanceMs(100);
    audioLog.clear();
    clickReplayButton();
    EXPECT_EQ(audioLog.notes(), (std::vector<std::pair<int, int>>{{65, 0}}));
    EXPECT_FALSE(w().replaytimer.Enabled());
    EXPECT_TRUE(w().Slider1->isEnabled());
    EXPECT_FALSE(replayRunning());
    // A third click starts again from the first row.
    audioLog.clear();
    clickReplayButton();
    clock.advanceMs(30);
    EXPECT_EQ(audioLog.notesOn(), (std::vector<int>{65}));
    EXPECT_TRUE(replayRunning());
}

TEST_F(ReplayTest, StopBeforeAnyRowSoundedSilencesNothing) {
    fillKey({{120, "120", "120", 3}});
    startReplay();
    clock.advanceMs(100);
    audioLog.clear();
    clickReplayButton();
    EXPECT_TRUE(audioLog.events().empty());
    EXPECT_FALSE(w().replaytimer.Enabled());
    EXPECT_TRUE(w().Slider1->isEnabled());
    EXPECT_FALSE(replayRunning());
}

}  // namespace

TEST_F(ReplayTest, TheButtonWaitsWhileATestIsArmedOrRunning) {
    fillKey({{0, "2", "2", 0}});
    results();
    w().BevelButton1_Action();  // arm: the pre-start pause runs
    const std::int64_t origin = w().continuoustime;
    clickReplayButton();
    EXPECT_FALSE(replayRunning());
    EXPECT_FALSE(w().replaytimer.Enabled());
    EXPECT_EQ(w().continuoustime, origin);
    clock.advanceMs(2100);  // the test runs
    ASSERT_TRUE(w().Timer1.Enabled());
    clickReplayButton();
    EXPECT_FALSE(replayRunning());
    EXPECT_FALSE(w().Slider1->isEnabled());
    w().BevelButton1_Action();  // stop
    clickReplayButton();
    EXPECT_TRUE(replayRunning());
}
