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

    // Starts a replay of the key at the current tempo; returns the click's tick.
    std::int64_t startReplay() {
        results();
        audioLog.clear();
        clickReplayButton();
        return w().continuoustime;
    }

    std::vector<std::int64_t> noteOnTimesAfter(std::int64_t start) const {
        std::vector<std::int64_t> out;
        for (std::int64_t t : audioLog.noteOnTimes()) out.push_back(t - start);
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
    const std::int64_t start = startReplay();
    EXPECT_EQ(start, now());
    EXPECT_EQ(Module1::startruntime, now());
    EXPECT_TRUE(replayRunning());
    EXPECT_FALSE(w().Slider1->isEnabled());
    EXPECT_TRUE(w().replaytimer.Enabled());
    EXPECT_TRUE(Module1::countin);
    for (auto v : {w().lastnotesounded, w().notecount, w().pagenumber, w().startofnote, w().notessofar,
                   w().notesplayedsofar, w().lastticktime, w().newtick, Module1::metcount, Module1::allnotes})
        EXPECT_EQ(v, 0);
    EXPECT_EQ(clicks(), "h");
    EXPECT_TRUE(audioLog.notesOn().empty());  // the tick has not run yet
}

TEST_F(ReplayTest, TapsSoundAtTheirTimesRetimedToTheCurrentTempo) {
    // Recorded at 60 ticks per beat, replayed at 30.
    fillKey({{0, "0", "0", 1}, {60, "61", "61", 2}, {90, "90", "90", 6}});
    Module1::tickspeed = 30;
    const std::int64_t start = startReplay();
    clock.advanceMs(1000);
    EXPECT_EQ(audioLog.notesOn(), (std::vector<int>{62, 64, 72}));
    EXPECT_EQ(noteOnTimesAfter(start), (std::vector<std::int64_t>{0, 30, 45}));
    // Each sounds as of the tick it was due at, whatever the run's phase.
    std::vector<std::optional<std::int64_t>> due;
    for (std::int64_t t : {0, 30, 45}) due.push_back(platform::microsOfTick(start + t));
    EXPECT_EQ(audioLog.noteOnDues(), due);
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
    const auto times = audioLog.noteOnTimes();
    ASSERT_EQ(times.size(), 2u);
    EXPECT_EQ(times[1] - times[0], 10'000);
    // and sound 10 ms apart, the first as of its tick.
    const auto dues = audioLog.noteOnDues();
    ASSERT_EQ(dues.size(), 2u);
    EXPECT_EQ(dues[0], platform::microsOfTick(w().continuoustime + 60));
    EXPECT_EQ(*dues[1] - *dues[0], 10'000);
    EXPECT_EQ(audioLog.notesOn(), (std::vector<int>{60, 67}));
}

TEST_F(ReplayTest, EndAfterTheLastRowGivesTheTempoBackAndSilencesLater) {
    fillKey({{0, "0", "0", 0}, {60, "62", "62", 3}});
    const std::int64_t start = startReplay();
    clock.advanceMs(2000);
    EXPECT_EQ(noteOnTimesAfter(start), (std::vector<std::int64_t>{0, 62}));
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
    std::vector<std::int64_t> clickTicks;
    clock.advanceToTick(start + 30 * 6 + 5);
    EXPECT_EQ(clicks(), "hllhllh");
    EXPECT_FALSE(Module1::countin);
    for (std::int64_t t : audioLog.clipTimes()) clickTicks.push_back(t - start);
    EXPECT_EQ(clickTicks, (std::vector<std::int64_t>{0, 30, 60, 90, 120, 150, 180}));
    // Every click is due at the moment its beat's tick began.
    std::vector<std::optional<std::int64_t>> due;
    for (std::int64_t t : clickTicks) due.push_back(platform::microsOfTick(start + t));
    EXPECT_EQ(audioLog.clipDues(), due);
}

TEST_F(ReplayTest, CountInLastsTheFirstBar) {
    fillKey({{0, "0", "0", 0}, {600, "600", "600", 0}});
    const std::int64_t start = startReplay();
    clock.advanceToTick(start + 4 * 60 - 1);
    EXPECT_TRUE(Module1::countin);
    clock.advanceToTick(start + 4 * 60);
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
