/*
 * Follows the start button through a test's life. One click arms the test and begins a two-second
 * pause, whose end starts the tick timer and draws the first bar; a click during the pause or the
 * run stops it and brings back the idle screen. While armed, the settings are locked and a running
 * replay is stopped. The last tests cover switching off all notes and the conversions between beat
 * units and ticks.
 */
#include <QSlider>

#include "EngineFixture.h"
#include "options/OptionWindow.h"
#include "resources/Resources.h"
#include "scoring/ResultsWindow.h"

namespace {
// Drops the alpha byte, so colours compare as plain RGB.
unsigned rgb(const ui::Label* l) { return l->TextColor() & 0xFFFFFF; }
}

using TestControl = EngineFixture;

TEST_F(TestControl, ArmingShowsStopAndTheCountInTextAndLocksTheSettings) {
    Window1& win = w();
    ASSERT_EQ(win.BevelButton1->Icon(), res::go());
    // Both are shown first, or the checks that arming hides them would prove nothing.
    win.resultbox->setVisible(true);
    win.BevelButton5->setVisible(true);
    clickStart();
    EXPECT_EQ(win.BevelButton1->Icon(), res::stop());
    EXPECT_TRUE(win.prestarttimer.Enabled());
    EXPECT_FALSE(win.Timer1.Enabled());
    EXPECT_FALSE(win.BevelButton3->isEnabled());
    EXPECT_EQ(win.BevelButton3->Icon(), res::resultslight());
    EXPECT_FALSE(win.BevelButton2->isEnabled());
    EXPECT_EQ(win.BevelButton2->Icon(), res::optionslight());
    EXPECT_FALSE(win.Slider1->isEnabled());
    EXPECT_FALSE(optionwin::exists());
    // isHidden reports an explicit hide, whether or not the window itself is on the screen.
    EXPECT_TRUE(win.resultbox->isHidden());
    EXPECT_TRUE(win.BevelButton5->isHidden());
    ASSERT_EQ(win.Canvas1->lastOps().size(), 1u);
    EXPECT_EQ(win.Canvas1->lastOps()[0].text, "4 beats count in");
    // Arming draws no bar; that waits for the end of the pause.
    EXPECT_TRUE(generatedAt.empty());
    // The count-in's first click is handed over now, to be heard as the
    // tick in which the pause ends begins.
    ASSERT_EQ(clicks().size(), 1u);
    EXPECT_EQ(clicks()[0].name, "hi");
    // The pause of two seconds is 120 ticks at 60 a second.
    EXPECT_EQ(clicks()[0].due, tickStart(now() + 120));
    EXPECT_EQ(audioLog.wakes(), 1) << "the streams are woken for the count-in";
}

// The second arm comes at 1000 ms and must begin a full new pause, so the start falls at 3000 ms.
// A timer left over from the first arm would start the test at 2000 ms.
TEST_F(TestControl, ThePauseLastsTwoSecondsFromTheLastArm) {
    Window1& win = w();
    const auto armedAt = clock.nowMicros();
    clickStart();
    clock.advanceMs(1000);
    clickStart();  // stop
    clickStart();  // arm again, one second later
    clock.advanceMs(1999);
    EXPECT_FALSE(win.Timer1.Enabled());
    clock.advanceMs(1);
    EXPECT_TRUE(win.Timer1.Enabled());
    EXPECT_EQ(clock.nowMicros() - armedAt, 3'000'000);
}

TEST_F(TestControl, StartingSetsTheCountInAndDrawsTheFirstBar) {
    Window1& win = w();
    Module1::tickspeed = 45;
    win.newpagecheck = true;  // as a completed test leaves it
    // The stale row and the marks below are planted so that the start can be seen to clear them.
    win.notelist->table().AddRow("999");
    win.place.fill(7);
    startTest();
    EXPECT_FALSE(win.prestarttimer.Enabled());
    EXPECT_EQ(win.Timer1.Period(), 10);
    // The tempo is kept apart from the current setting, which may change before the results are
    // worked out.
    EXPECT_EQ(Module1::lasttesttickspeed, 45);
    EXPECT_EQ(Module1::startruntime, now());
    EXPECT_EQ(win.continuoustime, now());
    EXPECT_TRUE(Module1::countin);
    EXPECT_EQ(Module1::lastnoteplayed, -1);
    EXPECT_FALSE(win.newpagecheck);
    EXPECT_EQ(win.place[0], -1);
    EXPECT_EQ(win.place[100], -1);
    EXPECT_FALSE(win.lisplaylabel->isHidden());
    EXPECT_EQ(win.lisplaylabel->text(), "COUNT IN");
    EXPECT_EQ(rgb(win.lisplaylabel), 0xFF0000u);
    // Still the one click handed over at the arm; the start must not send it again.
    ASSERT_EQ(clicks().size(), 1u);
    EXPECT_EQ(clicks()[0].name, "hi");
    // The one repaint of the start generated page 0 into an emptied key.
    ASSERT_EQ(generatedAt.size(), 1u);
    EXPECT_EQ(win.pagenumber, 0);
    EXPECT_EQ(win.notelist->table().Cell(0, 0), "0");
    EXPECT_EQ(win.notessofar, win.notelist->table().RowCount());
}

TEST_F(TestControl, StoppingDuringThePauseStartsNothingAndShowsTheCover) {
    Window1& win = w();
    clickStart();
    clock.advanceMs(500);
    clickStart();
    EXPECT_EQ(win.BevelButton1->Icon(), res::go());
    // Well past the moment at which the pause would have ended.
    clock.advanceMs(3000);
    EXPECT_FALSE(win.Timer1.Enabled());
    // The count-in's click, handed over at the arm, is cancelled with it.
    EXPECT_EQ(clicks().size(), 1u);
    EXPECT_EQ(audioLog.cancels().size(), 1u);
    EXPECT_TRUE(win.BevelButton3->isEnabled());
    EXPECT_EQ(win.BevelButton3->Icon(), res::results());
    EXPECT_TRUE(win.BevelButton2->isEnabled());
    EXPECT_EQ(win.BevelButton2->Icon(), res::options());
    EXPECT_TRUE(win.Slider1->isEnabled());
    ASSERT_EQ(win.Canvas1->lastOps().size(), 1u);
    EXPECT_EQ(win.Canvas1->lastOps()[0].picture, res::cover());
}

TEST_F(TestControl, StoppingARunningTestSilencesItAndKeepsTheAnswerKey) {
    Window1& win = w();
    startTest();
    toTick(origin() + 300);
    const int rows = win.notelist->table().RowCount();
    audioLog.clear();
    // Leftover text in the field, which the stop has to empty.
    win.TextField1->setText("x");
    clickStart();
    EXPECT_EQ(win.BevelButton1->Icon(), res::go());
    EXPECT_FALSE(win.Timer1.Enabled());
    // The flag is set again by a stop, ready for the next count-in.
    EXPECT_TRUE(Module1::countin);
    EXPECT_TRUE(win.lisplaylabel->isHidden());
    EXPECT_EQ(win.TextField1->text(), "");
    EXPECT_EQ(win.notelist->table().RowCount(), rows);
    ASSERT_EQ(audioLog.notesOff().size(), 128u);
    EXPECT_EQ(audioLog.notesOff().front(), 0);
    EXPECT_EQ(audioLog.notesOff().back(), 127);
    EXPECT_EQ(win.Canvas1->lastOps().at(0).picture, res::cover());
    const auto runs = win.Canvas2->paintRuns();
    // Ten seconds of clock time, enough for several bars if a timer were still running.
    toTick(now() + 600);
    EXPECT_EQ(win.Canvas2->paintRuns(), runs);  // nothing runs any more
}

// The repeat option alone isn't enough: the first stop finds the list empty and shows go, the
// second finds one row and shows repeat.
TEST_F(TestControl, AStopShowsRepeatOnlyWhenARepeatListExists) {
    Window1& win = w();
    Module1::reptest = true;
    clickStart();
    clickStart();
    EXPECT_EQ(win.BevelButton1->Icon(), res::go());
    EXPECT_TRUE(win.BevelButton5->isHidden());
    win.retestlist->table().AddRow("0");
    clickStart();
    clickStart();
    EXPECT_EQ(win.BevelButton1->Icon(), res::repeat());
    EXPECT_FALSE(win.BevelButton5->isHidden());
}

TEST_F(TestControl, ArmingStopsARunningReplay) {
    Window1& win = w();
    resultswin* results = resultswin::get();
    results->BevelButton1->setIcon(res::smallstop());
    // Stands in for a replay under way, together with the stop icon set above.
    win.replaytimer.setEnabled(true);
    clickStart();
    EXPECT_FALSE(win.replaytimer.Enabled());
    EXPECT_EQ(results->BevelButton1->Icon(), res::play());
    // Ending the replay must not undo the lock that arming puts on the slider.
    EXPECT_FALSE(win.Slider1->isEnabled());
    EXPECT_EQ(win.BevelButton1->Icon(), res::stop());
    delete results;
}

TEST_F(TestControl, TheAllNotesOffTimerSwitchesOffEveryNote) {
    audioLog.clear();
    w().endtimer_Action();
    std::vector<int> all(128);
    for (int n = 0; n < 128; ++n) all[n] = n;
    EXPECT_EQ(audioLog.notesOff(), all);
}

// A beat is 60 units, so at tempo 20 it lasts 20 ticks. `ts` and `tempoplace` use the tempo of the
// last test, `replaymetts` the current one, and `replayts` goes from the first to the second.
TEST_F(TestControl, ConversionsUseTheTestTempoAndTheCurrentTempo) {
    Window1& win = w();
    Module1::lasttesttickspeed = 20;
    Module1::tickspeed = 40;
    EXPECT_EQ(win.ts(60), 20);
    // Exact arithmetic gives 41 * 60 / 20 = 123, but the floating-point result falls just short
    // and is cut to 122. In the same way 41 * 40 / 20 becomes 81.
    EXPECT_EQ(win.tempoplace(41), 122);
    EXPECT_EQ(win.replayts(41), 81);
    EXPECT_EQ(win.replaymetts(60), 40);
    // Before any test has run there is no tempo to divide by, and the answer is 0.
    Module1::lasttesttickspeed = 0;
    EXPECT_EQ(win.tempoplace(41), 0);
    EXPECT_EQ(win.replayts(41), 0);
}
