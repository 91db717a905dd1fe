#include <QSlider>

#include "EngineFixture.h"
#include "engine/TimeConversions.h"
#include "notation/RhythmGroups.h"
#include "platform/Scheduler.h"
#include "platform/TextNumbers.h"
#include "platform/midi/PortMidiKit.h"
#include "resources/Resources.h"

namespace {

using engine::beatUnitsToTicks;
using Integer = std::int64_t;

// A pattern of groups with offsets that truncate differently at each tempo.
const std::vector<int> kPattern = {0, 4, 10, 26, 3, 28, 1, 13, 7, 22, 0, 14, 25, 8, 12, 27, 2, 30, 23, 11};

std::vector<int> groupsFor(int beats, int bars) {
    std::vector<int> g;
    for (int i = 0; i < beats * bars - 1; ++i) g.push_back(kPattern[std::size_t(i) % kPattern.size()]);
    return g;
}

// Expected onsets of a test drawing `groups`, one per beat.
std::vector<Integer> expectedOnsets(const std::vector<int>& groups, int beats, int tempo) {
    std::vector<Integer> v;
    const Integer beat = beatUnitsToTicks(60, tempo);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const Integer p = Integer(i) / beats, b = Integer(i) % beats + 1;
        for (int o : notation::rhythmGroup(groups[i]).onsets)
            v.push_back((p * beats + b - 1) * beat + beatUnitsToTicks(o, tempo));
    }
    return v;
}

std::vector<Integer> column(const platform::TextTable& t, int c) {
    std::vector<Integer> v;
    for (int r = 0; r < t.RowCount(); ++r) v.push_back(platform::truncToInt(platform::Val(t.Cell(r, c))));
    return v;
}

}  // namespace

class WholeTest : public EngineFixture, public testing::WithParamInterface<std::tuple<bool, int, int>> {};

// A whole test in either mode: the clicks, the page turns, the labels, the
// end, the answer key, and in listen-and-play the bars sounded before they
// are played.
TEST_P(WholeTest, RunsItsBarsOnTheBeat) {
    const auto [listenplay, tempo, beats] = GetParam();
    Window1& win = w();
    win.listenplay = listenplay;
    win.beatsinbar = beats;
    win.bars = 4;
    Module1::tickspeed = tempo;
    const auto groups = groupsFor(beats, 4);
    useGroups(groups);
    startTest();
    ASSERT_TRUE(runToEnd());
    const Integer O = origin();
    const Integer T = tempo, L = T * beats;
    const Integer bars = 4;
    // Bars on the clock: the count-in, then the test's bars; in
    // listen-and-play every test bar is a listening bar and a playing bar.
    const Integer clockBars = listenplay ? 2 * bars + 1 : bars + 1;
    const Integer margin = listenplay ? 1 : beatUnitsToTicks(Module1::earlychange, tempo);
    const Integer endTick = listenplay ? O + clockBars * L : O + bars * L + (L - margin + 1);
    EXPECT_EQ(now(), endTick);

    // Clicks: hi on every bar's first beat, low on the others, to the end,
    // each to be heard as its beat's tick begins and handed over well
    // before that (the first when the test was armed, two seconds ahead).
    std::vector<std::pair<std::string, Integer>> expected;
    for (Integer t = O, k = 0; t < endTick; t += T, ++k) expected.push_back({k % beats == 0 ? "hi" : "low", t});
    const auto got = clicks();
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].name, expected[i].first) << "click " << i;
        EXPECT_EQ(got[i].due, tickStart(expected[i].second)) << "click " << i;
        EXPECT_LT(got[i].tick, expected[i].second) << "click " << i << " was handed over in its own tick";
    }
    EXPECT_EQ(audioLog.cancels().size(), 1u) << "the end drops what was handed over";

    // Pages: the first at the start, then one per played bar near its end.
    std::vector<Integer> pages = {O};
    for (Integer p = 0; p + 1 < bars; ++p) {
        const Integer playedBarStart = listenplay ? O + (2 * p + 2) * L : O + (p + 1) * L;
        pages.push_back(playedBarStart + L - margin + 1);
    }
    EXPECT_EQ(generatedAt, pages);
    EXPECT_EQ(win.pagenumber, bars - 1);

    // The labels, in order.
    std::vector<std::string> texts;
    for (const auto& l : labels) texts.push_back(l.text + (l.color == 0xE000 ? "/green" : "/red"));
    std::vector<std::string> want;
    if (listenplay)
        want = {"COUNT IN/red", "LISTEN/red", "PLAY/green", "LISTEN/red", "PLAY/green",
                "LISTEN /red",  "PLAY/green", "LISTEN /red", "PLAY/green"};
    else
        want = {"COUNT IN/red", "PLAY/green"};
    EXPECT_EQ(texts, want);
    if (!listenplay) EXPECT_EQ(labels[1].tick, O + (beats - 1) * T);

    // The answer key against its closed formula.
    EXPECT_EQ(column(win.notelist->table(), 0), expectedOnsets(groups, beats, tempo));
    EXPECT_EQ(win.notessofar, win.notelist->table().RowCount());

    // The end: idle again, settings unlocked, everything silent.
    EXPECT_EQ(win.BevelButton1->Icon(), res::go());
    EXPECT_TRUE(win.lisplaylabel->isHidden());
    EXPECT_TRUE(win.BevelButton3->isEnabled());
    EXPECT_EQ(win.BevelButton3->Icon(), res::results());
    EXPECT_TRUE(win.BevelButton2->isEnabled());
    EXPECT_EQ(win.BevelButton2->Icon(), res::options());
    EXPECT_TRUE(win.Slider1->isEnabled());
    EXPECT_FALSE(Module1::countin);
    EXPECT_EQ(Module1::lasttesttickspeed, tempo);
    EXPECT_EQ(win.Canvas1->lastOps().at(0).picture, res::cover());
    const auto offs = audioLog.notesOff();
    ASSERT_GE(offs.size(), 128u);
    EXPECT_EQ(offs.back(), 127);

    // Listen-and-play sounds every row once, in order, at velocity 120,
    // during its listening bar: never early, at most a tick late.
    if (listenplay) {
        const auto& key = win.notelist->table();
        std::vector<std::pair<int, int>> wantNotes;
        for (int r = 0; r < key.RowCount(); ++r)
            wantNotes.push_back({int(Module1::midinote.at(std::size_t(platform::Val(key.Cell(r, 3))))), 120});
        std::vector<std::pair<int, int>> on;
        for (const auto& n : audioLog.notes())
            if (n.second > 0) on.push_back(n);
        EXPECT_EQ(on, wantNotes);
        const auto times = audioLog.noteOnTimes();
        const auto dues = audioLog.noteOnDues();
        ASSERT_EQ(times.size(), std::size_t(key.RowCount()));
        ASSERT_EQ(dues.size(), std::size_t(key.RowCount()));
        for (int r = 0; r < key.RowCount(); ++r) {
            const Integer onset = platform::truncToInt(platform::Val(key.Cell(r, 0)));
            const Integer bar = onset / L;
            const Integer due = O + (2 * bar + 1) * L + (onset - bar * L);
            if (dues[std::size_t(r)]) {
                // Handed over ahead, it is heard as its written tick begins.
                EXPECT_EQ(*dues[std::size_t(r)], tickStart(due)) << "row " << r;
                EXPECT_LT(times[std::size_t(r)], due) << "row " << r;
            } else {
                // Written at the page turn in its own tick (the first notes
                // of a later bar), it sounds at once, by the next run.
                EXPECT_GT(bar, 0) << "row " << r << ": bar 0 is written during the count-in";
                EXPECT_GE(times[std::size_t(r)], due) << "row " << r;
                EXPECT_LE(times[std::size_t(r)], due + 1) << "row " << r;
            }
        }
    } else {
        EXPECT_TRUE(audioLog.notesOn().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(BothModesAllTempiAndBeats, WholeTest,
                         testing::Combine(testing::Bool(), testing::Values(20, 45, 60, 80), testing::Range(2, 6)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) ? "ListenAndPlay" : "PlayThrough") + "_tempo" +
                                    std::to_string(std::get<1>(info.param)) + "_beats" +
                                    std::to_string(std::get<2>(info.param));
                         });

using TestTick = EngineFixture;

TEST_F(TestTick, PlayThroughTurnsThePageAt161AndEnds161TicksIntoTheLastBar) {
    Window1& win = w();
    win.listenplay = false;
    Module1::tickspeed = 60;
    Module1::stlevel = Module1::level = 0;
    startTest();
    ASSERT_TRUE(runToEnd());
    const Integer O = origin();
    EXPECT_EQ(generatedAt, (std::vector<Integer>{O, O + 240 + 161, O + 480 + 161, O + 720 + 161}));
    EXPECT_EQ(now(), O + 960 + 161);
}

TEST_F(TestTick, WithRepeatOnTheEndShowsRepeatAndBuildsTheList) {
    Window1& win = w();
    Module1::reptest = true;
    Module1::stlevel = 0, Module1::level = 2;
    startTest();
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(win.BevelButton1->Icon(), res::repeat());
    EXPECT_TRUE(Module1::retest);
    EXPECT_FALSE(win.BevelButton5->isHidden());
    EXPECT_EQ(win.retestlist->table().RowCount(), 15);
}

TEST_F(TestTick, WithRepeatOffTheEndShowsGoAndLeavesARepeatPending) {
    Window1& win = w();
    Module1::stlevel = 0, Module1::level = 0;
    useGroups(groupsFor(4, 4));
    startTest();
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(win.BevelButton1->Icon(), res::go());
    EXPECT_TRUE(Module1::retest);
    EXPECT_TRUE(win.BevelButton5->isHidden());
}

TEST_F(TestTick, ALateBeatAtTheEndOfTheCountInDoesNotSkipTheFirstBar) {
    Window1& win = w();
    win.listenplay = false;
    Module1::stlevel = Module1::level = 0;
    startTest();
    ASSERT_TRUE(runToEnd());  // leaves newpagecheck set
    generatedAt.clear();
    startTest();
    const Integer O = origin();
    through(O + 180);  // the count-in's last beat has just begun
    win.lastticktime += 1;  // as if that beat's run had come a tick late
    through(O + 250);
    EXPECT_EQ(generatedAt, std::vector<Integer>{O});
    EXPECT_EQ(win.pagenumber, 0);
}

TEST_F(TestTick, MidiChosenWithoutAnyInputDeviceStillRunsTheTest) {
    ASSERT_FALSE(Module1::s);  // no input device at start-up
    Module1::midiinput = true;
    Module1::stlevel = Module1::level = 0;
    startTest();
    EXPECT_TRUE(runToEnd());
    EXPECT_EQ(w().pagenumber, 3);
}

class TestTickWithMidi : public EngineFixture {
protected:
    void beforeOpen() override { midiDevices.addInput("Keys"); }
};

TEST_F(TestTickWithMidi, AFailingRunClosesTheMidiStreamAndTheNextRunStartsAfresh) {
    Window1& win = w();
    ASSERT_TRUE(Module1::s);
    Module1::midiinput = true;
    Module1::stlevel = Module1::level = 0;
    startTest();
    ASSERT_TRUE(midiDevices.isOpen(0));
    win.notelist->table().SetCell(0, 3, "9");  // no such pitch: the listen playback fails
    const Integer O = origin();
    through(O + 245);
    EXPECT_FALSE(midiDevices.isOpen(0));
    EXPECT_TRUE(win.Timer1.Enabled());
    EXPECT_GE(midiDevices.closeCount(0), 2);  // every failing run closed the reopened stream
    win.notelist->table().SetCell(0, 3, "2");
    audioLog.clear();
    through(O + 250);
    EXPECT_TRUE(midiDevices.isOpen(0));  // the MIDI step opened device 0 again
    EXPECT_EQ(audioLog.notesOn(), std::vector<int>{64});
}

TEST_F(TestTick, TheTapStripIsClearedOnceNearTheEndOfEveryBar) {
    Window1& win = w();
    Module1::tickspeed = 20;
    Module1::stlevel = Module1::level = 0;
    startTest();
    const Integer O = origin();
    through(O + 70);
    win.place[3] = 12;
    const int runs = win.Canvas2->paintRuns();
    through(O + 71);
    EXPECT_EQ(win.place[3], -1);
    EXPECT_EQ(win.Canvas2->paintRuns(), runs + 1);
    win.place[3] = 12;
    through(O + 79);
    EXPECT_EQ(win.place[3], 12);  // once per bar
    EXPECT_EQ(win.Canvas2->paintRuns(), runs + 1);
}

TEST_F(TestTick, TheCountInLastsToTheLastTickOfItsBar) {
    Window1& win = w();
    Module1::tickspeed = 20;  // bars of 80 ticks; listen-and-play
    Module1::stlevel = Module1::level = 0;
    startTest();
    const Integer O = origin();
    through(O + 79);
    EXPECT_TRUE(Module1::countin);
    audioLog.clear();
    EXPECT_TRUE(pressKey());
    EXPECT_TRUE(audioLog.notesOn().empty()) << "a key in the count-in's last tick is no tap";
    EXPECT_EQ(win.notesplayedsofar, 0);
    through(O + 80);
    EXPECT_FALSE(Module1::countin);
}

// A tick held up by a busy event loop may first run late in a bar: the strip
// is cleared only by a run up to 6 ticks before the bar's end.
TEST_F(TestTick, ALateTickClearsTheTapStripOnlyUpToSixTicksBeforeTheBarEnds) {
    Window1& win = w();
    Module1::tickspeed = 20;  // bars of 80 ticks: cleared at in-bar times 71 to 74
    Module1::stlevel = Module1::level = 0;
    for (const auto& [firstRun, clears] : {std::pair{74, true}, std::pair{75, false}}) {
        SCOPED_TRACE(firstRun);
        startTest();
        const Integer O = origin();
        through(O + 61);  // the last beat has begun
        win.place[3] = 12;
        clock.inject([&] { win.Timer1.setEnabled(false); });
        const std::int64_t firstMicros = ((O + firstRun) * 1'000'000 + 59) / 60;
        clock.advanceTo(firstMicros - 10'000);
        clock.inject([&] { win.Timer1.setEnabled(true); });  // runs again 10 ms later
        through(O + firstRun);
        EXPECT_EQ(win.place[3], clears ? -1 : 12);
        clickStart();  // stop
    }
}
