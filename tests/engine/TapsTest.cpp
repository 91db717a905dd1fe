/*
 * Drives taps from the computer keyboard and from a simulated MIDI input and checks where each one
 * ends up. The pure guard and strip functions are tested first, with plain values. The fixture
 * tests then set their options, start a test, read its origin and move the clock to a chosen tick
 * before tapping. A tap that passes the guards is timed from the start of the first played bar and
 * written to the next row of the answer key, with a mark for the strip. Later tests cover focus
 * changes, late delivery, and keys pressed once a test is over.
 */
#include <QApplication>
#include <QTest>
#include <map>
#include <optional>

#include "EngineFixture.h"
#include "engine/WindowFrame.h"
#include "options/InfoWindows.h"
#include "engine/Taps.h"
#include "engine/TimeConversions.h"
#include "platform/TextNumbers.h"
#include "platform/midi/PortMidiKit.h"
#include "resources/Resources.h"

using engine::KeyVerdict;
using engine::TapState;
using Integer = std::int64_t;

// The guards give three answers: Tap records the key, Swallow eats it silently, PassOn hands it to
// the field. Each case changes the accepted state by a few fields and names the verdict that must
// result.
TEST(KeyboardGuards, DecideInTheirOrder) {
    TapState ok;  // play-through, a note left, in time
    // 200 is the earliest accepted tick for a 240-tick bar, 40 before it ends, so the "too early"
    // case fails by one tick at 199.
    ok.notesPlayed = 0, ok.notesExpected = 4, ok.sinceOrigin = 200, ok.barLength = 240;
    struct Case { const char* what; TapState s; KeyVerdict verdict; };
    std::vector<Case> cases;
    // Works on a copy, so a change made for one case can't leak into the next.
    auto with = [&](auto change) { TapState s = ok; change(s); return s; };
    cases.push_back({"a tap", ok, KeyVerdict::Tap});
    cases.push_back({"MIDI chosen", with([](TapState& s) { s.midiInput = true; }), KeyVerdict::Swallow});
    cases.push_back({"listening, before its last 40 ticks",
                     with([](TapState& s) { s.listenPlay = true, s.allowPlay = false; }), KeyVerdict::Swallow});
    cases.push_back({"count-in of listen-and-play",
                     with([](TapState& s) { s.listenPlay = true, s.allowPlay = true, s.countIn = true; }),
                     KeyVerdict::Swallow});
    cases.push_back({"count-in of play-through counts",
                     with([](TapState& s) { s.countIn = true, s.allowPlay = false; }), KeyVerdict::Tap});
    cases.push_back({"no note left", with([](TapState& s) { s.notesPlayed = 4; }), KeyVerdict::Swallow});
    // Both guards apply to this state and would answer differently, Swallow against PassOn, so the
    // verdict proves which is asked first.
    cases.push_back({"no note left wins over too early",
                     with([](TapState& s) { s.notesPlayed = 4, s.sinceOrigin = 0; }), KeyVerdict::Swallow});
    cases.push_back({"too early", with([](TapState& s) { s.sinceOrigin = 199; }), KeyVerdict::PassOn});
    for (const auto& c : cases) EXPECT_EQ(engine::keyVerdict(c.s), c.verdict) << c.what;
    EXPECT_TRUE(engine::midiTapAccepted(ok));
    // The MIDI guard differs here: the count-in of listen-and-play, swallowed for a key above,
    // lets a MIDI tap through.
    EXPECT_TRUE(engine::midiTapAccepted(with([](TapState& s) { s.listenPlay = true, s.allowPlay = true, s.countIn = true; })));
    EXPECT_FALSE(engine::midiTapAccepted(with([](TapState& s) { s.sinceOrigin = 199; })));
    EXPECT_FALSE(engine::midiTapAccepted(with([](TapState& s) { s.notesPlayed = 4; })));
}

// The arguments read as the note's onset, the bar length, the tap's time and the tap's in-bar
// time. Only an early tap for a note on a bar line is moved to 0.
TEST(TapMarks, ATapBeforeItsBarLineGoesToTheStartOfTheStrip) {
    // The in-bar time 237 belongs to the bar before and would put the mark at the far right of the
    // strip.
    EXPECT_EQ(engine::tapMarkPlace(240, 240, 237, 237), 0);   // 3 ticks early for a bar-line note
    EXPECT_EQ(engine::tapMarkPlace(240, 240, 240, 0), 0);
    EXPECT_EQ(engine::tapMarkPlace(240, 240, 243, 3), 3);
    // Also 3 ticks early, but 250 is no multiple of 240, so the tap lies in the note's own bar and
    // 7 stands.
    EXPECT_EQ(engine::tapMarkPlace(250, 240, 247, 7), 7);     // not on a bar line: its in-bar time
    EXPECT_EQ(engine::tapMarkPlace(0, 240, -20, 220), 0);     // before the first bar
    // A bar length of 0 must not be used as a divisor.
    EXPECT_EQ(engine::tapMarkPlace(30, 0, 10, 10), 0);        // no bar length: every note is on a bar line
}

class KeyboardTaps : public EngineFixture {
protected:
    // Column 0 holds a row's onset, column 1 the time tapped and column 3 the pitch index. Rows
    // are added as bars are drawn, so a row must exist before it is read.
    const platform::TextTable& key() { return w().notelist->table(); }
    // The note sounded by the last tap (after its 128 note-offs).
    int lastSounded() { return audioLog.notesOn().empty() ? -1 : audioLog.notesOn().back(); }
};

// The count-in runs from O to O + 240, where the first played bar starts, and row r has its onset
// 60 * r ticks after that. The 15 rows are tapped one by one until no note is left.
TEST_F(KeyboardTaps, PlayThroughTapsFillTheRowsInOrderAndTheLastThreeFallToMiddleC) {
    Window1& win = w();
    win.listenplay = false;
    Module1::stlevel = Module1::level = 0;  // a crotchet on every beat
    startTest();
    const Integer O = origin();
    through(O + 10);
    EXPECT_FALSE(pressKey());  // early in the count-in: the key goes to the field
    EXPECT_TRUE(audioLog.notesOn().empty());
    EXPECT_EQ(win.notesplayedsofar, 0);

    // 220 is past the limit of 200, so the tap counts, and its time is 220 - 240 = -20.
    through(O + 220);  // 20 ticks before the first played bar
    audioLog.clear();
    EXPECT_TRUE(pressKey());
    // Each of the 128 notes is switched off before the new one sounds, which is why the tap's own
    // note is the last entry in the log.
    EXPECT_EQ(audioLog.notesOff().size(), 128u);
    EXPECT_EQ(audioLog.notes().back(), std::make_pair(60, 120));  // the first tap is pitch 0
    EXPECT_EQ(key().Cell(0, 1), "-20");
    EXPECT_EQ(key().Cell(0, 3), "0");
    EXPECT_EQ(win.place[0], 0);
    EXPECT_EQ(Module1::allnotes, 1);

    // Every further row tapped 3 ticks after its onset.
    std::vector<int> sounded;
    for (int row = 1; row < 15; ++row) {
        ASSERT_TRUE(win.Timer1.Enabled());
        const Integer onset = row * 60;
        through(O + 240 + onset + 3);
        // Stops the test before a missing row is read; rows for a later bar appear only at its
        // page turn.
        ASSERT_LT(row, key().RowCount()) << "the row's bar has been drawn";
        EXPECT_TRUE(pressKey());
        EXPECT_EQ(key().Cell(row, 1), platform::Str(onset + 3)) << "row " << row;
        // A tap writes the pitch it sounded into the row, so the cell must agree with the pitch
        // remembered for the next tap.
        EXPECT_EQ(key().Cell(row, 3).toInt(), Module1::lastnoteplayed);
        // The in-bar time in beat units, as Double arithmetic gives it (123 ticks make 122).
        EXPECT_EQ(win.place[std::size_t(win.notecount - 1)], engine::ticksToBeatUnits(onset % 240 + 3, 60))
            << "row " << row;
        sounded.push_back(lastSounded());
    }
    // Rows 12, 13 and 14 have fixed pitches that walk down to middle C.
    EXPECT_EQ(std::vector<int>(sounded.end() - 3, sounded.end()), (std::vector<int>{64, 62, 60}));
    // No pitch is repeated directly among the first 11 sounds. The fixed last three are left out,
    // since the first of them may equal the note before it.
    for (std::size_t i = 1; i < sounded.size() - 3; ++i) EXPECT_NE(sounded[i], sounded[i - 1]);

    // No note left: swallowed, silent.
    audioLog.clear();
    EXPECT_TRUE(pressKey());
    // Not even note-offs are sent, so the guard must act before anything reaches the audio.
    EXPECT_TRUE(audioLog.notes().empty());
    EXPECT_EQ(win.notesplayedsofar, 15);
}

// With 80-tick bars the clock runs: count-in to O + 80, listening to O + 160, playing to O + 240,
// then listening and playing again for bar 1, which is played from O + 320.
TEST_F(KeyboardTaps, ListenAndPlayMissedNotesStayEmptyAndTheNextBarStartsAtItsFirstRow) {
    Window1& win = w();
    win.listenplay = true;
    Module1::tickspeed = 20;  // bars of 80 ticks
    Module1::stlevel = Module1::level = 0;
    startTest();
    const Integer O = origin();
    through(O + 50);
    EXPECT_TRUE(pressKey());  // count-in: swallowed
    // 40 ticks into the listening bar a key is still refused.
    through(O + 80 + 40);
    EXPECT_TRUE(pressKey());  // listening bar before its last 40 ticks
    EXPECT_EQ(win.notesplayedsofar, 0);
    through(O + 160 + 2);  // playing bar 0
    EXPECT_TRUE(pressKey());
    EXPECT_EQ(key().Cell(0, 1), "2");
    through(O + 240);  // the page turns: bar 1 is drawn, its taps start at its first row
    // Only one tap was made, yet the row counter jumps to 4, the number of crotchets in bar 0.
    // Without this the next tap would fill row 1 of the bar already gone.
    EXPECT_EQ(Module1::allnotes, 4);
    through(O + 320 + 21);  // playing bar 1
    EXPECT_TRUE(pressKey());
    for (int row = 1; row <= 3; ++row) EXPECT_EQ(key().Cell(row, 1), "") << "row " << row;
    // Bar 1 starts at 80 and the tap comes 21 ticks into it, giving 101. That is nearer to the
    // onset of row 5, at 100, but rows are filled in order and not by closeness.
    EXPECT_EQ(key().Cell(4, 1), "101");
    EXPECT_EQ(Module1::allnotes, 5);
}

TEST_F(KeyboardTaps, ATapBeyondTheLastRowIsCountedButWritesNothing) {
    Window1& win = w();
    win.listenplay = false;
    Module1::stlevel = Module1::level = 0;
    startTest();
    through(origin() + 260);
    // Moves the row counter just past the table, as if each drawn row had been used.
    Module1::allnotes = key().RowCount();
    const int runs = win.Canvas2->paintRuns();
    EXPECT_TRUE(pressKey());
    EXPECT_EQ(Module1::allnotes, key().RowCount() + 1);
    EXPECT_EQ(win.notecount, 1);
    // The tap is counted for the strip and the strip is repainted, but its slot keeps -1, which
    // means no mark.
    EXPECT_EQ(win.place[0], -1);
    EXPECT_EQ(win.Canvas2->paintRuns(), runs + 1);
    for (int row = 0; row < key().RowCount(); ++row) EXPECT_EQ(key().Cell(row, 1), "");
}

// An error while the tap is carried out must not escape the key handler; the key is reported as
// not consumed.
TEST_F(KeyboardTaps, AFailingTapLetsTheKeyThrough) {
    Window1& win = w();
    win.listenplay = false;
    startTest();
    through(origin() + 260);
    win.nextnote = 9;  // no such pitch
    EXPECT_FALSE(pressKey());
}

// The strip starts at x = 100 and gives each beat 120 pixels, so five beats end at 700 and need
// six beat lines.
TEST_F(KeyboardTaps, TheStripDrawsOneBarAndAMarkPerTap) {
    Window1& win = w();
    win.beatsinbar = 5;
    // Slots holding -1 draw nothing, which leaves exactly the two marks set below.
    win.place.fill(-1);
    win.place[0] = 0;
    win.place[1] = 100;
    win.Canvas2->runPaint();
    const auto& ops = win.Canvas2->lastOps();
    ASSERT_EQ(ops.size(), 1u + 6u + 2u);
    EXPECT_EQ(ops[0].kind, ui::DrawOp::LineOp);
    EXPECT_EQ(ops[0].x, 100);
    EXPECT_EQ(ops[0].x2, 700);
    EXPECT_EQ(ops[0].y, 10);
    for (int b = 0; b <= 5; ++b) {
        EXPECT_EQ(ops[1 + b].x, 100 + 120 * b);
        EXPECT_EQ(ops[1 + b].y, 5);
        EXPECT_EQ(ops[1 + b].y2, 15);
    }
    EXPECT_EQ(ops[7].picture, res::bdot());
    EXPECT_EQ(ops[7].x, 92);
    EXPECT_EQ(ops[7].y, 3);
    // One beat unit is 2 pixels and the picture starts 8 to the left of its place: 100 + 2 * 100 -
    // 8 = 292.
    EXPECT_EQ(ops[8].x, 292);
    // The mask drops the alpha byte, so just the black of the line is compared.
    EXPECT_EQ(ops[0].color & 0xFFFFFFu, 0u);
}

// Untapped notes remain after both endings, so the guards alone would accept another key. The rows
// and marks must stay as they were all the same.
TEST_F(KeyboardTaps, OnceATestHasEndedOrStoppedItsAnswerKeyIsFinal) {
    struct Case { const char* what; bool listenplay; bool stop; };
    for (const Case& c : {Case{"a completed listen-and-play test with missed notes", true, false},
                          Case{"a stopped play-through test", false, true}}) {
        SCOPED_TRACE(c.what);
        Window1& win = w();
        win.listenplay = c.listenplay;
        Module1::tickspeed = 20;  // bars of 80 ticks
        Module1::stlevel = Module1::level = 0;
        startTest();
        const Integer O = origin();
        // Two ticks into the first playing bar, which follows one 80-tick bar in play-through and
        // two in listen-and-play.
        through(O + (c.listenplay ? 160 : 80) + 2);
        EXPECT_TRUE(pressKey());  // the first row is tapped, the others are missed
        if (c.stop) clickStart();
        else EXPECT_TRUE(runToEnd());
        ASSERT_FALSE(win.Timer1.Enabled());
        ASSERT_LT(win.notesplayedsofar, win.notessofar) << "notes are left, so the guards let keys through";
        // Copies the text of the whole table, so a later write to a cell can't change the copy
        // taken before the key.
        auto cells = [this] {
            std::vector<std::vector<QString>> all;
            for (int row = 0; row < key().RowCount(); ++row) {
                all.emplace_back();
                for (int col = 0; col < key().ColumnCount(); ++col) all.back().push_back(key().Cell(row, col));
            }
            return all;
        };
        const auto before = cells();
        // A copy too, for the same comparison on the strip's marks.
        const auto marks = win.place;

        through(now() + 30);
        audioLog.clear();
        clock.inject([&] { QTest::keyClick(win.TextField1, Qt::Key_Space); });
        EXPECT_EQ(cells(), before);
        EXPECT_FALSE(audioLog.notesOn().empty()) << "a key between tests still sounds as the guards allow";
        EXPECT_EQ(win.place, marks) << "no mark on the strip either";
    }
}

// The program shown and active, so that keys go where the window system
// sends them: to the widget that has the focus.
class FocusedTaps : public KeyboardTaps {
protected:
    void SetUp() override {
        KeyboardTaps::SetUp();
        w().show();
        QApplication::setActiveWindow(&w());
    }
    void TearDown() override {
        // The help button may have opened this window; it is closed, and deletions still posted
        // are carried out, before the base fixture takes the program down.
        if (helpwin* h = helpwin::current()) h->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        KeyboardTaps::TearDown();
    }
    // A key pressed and released on whatever has the keyboard focus now.
    void keyOnFocus(Qt::Key k, Qt::KeyboardModifiers mods = {}) {
        clock.inject([&] {
            // Looked up at the moment of the key, because the clicks in between may have moved the
            // focus.
            QWidget* target = QApplication::focusWidget();
            if (!target) target = QApplication::activeWindow();
            // A failure here returns from the lambda only, so the calling test goes on to its own
            // checks.
            ASSERT_NE(target, nullptr) << "nothing takes the keys";
            QTest::keyClick(target, k, mods);
        });
    }
    void clickOn(QWidget* widget, QPoint at = {}) {
        // A null point means the widget's centre. QPoint(0, 0) counts as null as well, so the top
        // left corner can't be asked for.
        clock.inject([&] { QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at); });
    }
};

// Qt normally uses Tab and Shift+Tab to move the focus, and a click can move it too. During a test
// none of this may cost a tap, so every row must carry the time of its own key.
TEST_F(FocusedTaps, EveryKeyOfATestIsATapWhereverTheFocusWentAndTabIncluded) {
    Window1& win = w();
    win.listenplay = false;
    Module1::stlevel = Module1::level = 0;  // crotchets
    mainwindow::setViewWidth(win, mainwindow::kWideWidth);  // the answer key in view
    startTest();
    ASSERT_EQ(QApplication::focusWidget(), win.TextField1);
    const Integer O = origin();
    // What happens just before row r is tapped, and the key that taps it.
    struct Step { int row; const char* what; std::function<void()> before; Qt::Key key; Qt::KeyboardModifiers mods; };
    const std::vector<Step> steps = {
        {3, "Tab taps", {}, Qt::Key_Tab, {}},
        {5, "after a Tab", {}, Qt::Key_Space, {}},
        {7, "Shift+Tab taps", {}, Qt::Key_Backtab, Qt::ShiftModifier},
        {8, "after Shift+Tab", {}, Qt::Key_Space, {}},
        {10, "after a click on the answer key", [&] {
             clickOn(win.notelist->viewport(), win.notelist->visualRect(win.notelist->model()->index(0, 0)).center());
         }, Qt::Key_Space, {}},
        {12, "after a click on the help button", [&] { clickOn(win.BevelButton4); }, Qt::Key_Space, {}},
        {13, "a Tab after that click", {}, Qt::Key_Tab, {}},
    };
    // Holds pointers into `steps`, which is const and outlives the loop, so they stay valid.
    std::map<int, const Step*> at;
    for (const Step& s : steps) at[s.row] = &s;
    for (int row = 0; row < 15; ++row) {  // the last bar ends on a minim
        ASSERT_TRUE(win.Timer1.Enabled()) << "the test ended before row " << row;
        // The click is made 10 ticks ahead of the onset and the key follows 2 ticks after it, so
        // row 3 must read 3 * 60 + 2 = 182.
        through(O + 240 + 60 * row - 10);
        const auto step = at.find(row);
        if (step != at.end() && step->second->before) step->second->before();
        through(O + 240 + 60 * row + 2);
        if (step != at.end()) keyOnFocus(step->second->key, step->second->mods);
        else keyOnFocus(Qt::Key_Space);
        EXPECT_EQ(key().Cell(row, 1), platform::Str(60 * row + 2))
            << "row " << row << (step != at.end() ? std::string(": ") + step->second->what : std::string());
    }
    EXPECT_TRUE(runToEnd());
    EXPECT_EQ(key().RowCount(), 15);
    EXPECT_EQ(win.notesplayedsofar, 15);
    EXPECT_TRUE(win.summary->text().startsWith("You played 15 notes and")) << win.summary->text().toStdString();
}

// The stamp is used when it is plausible; with none, or one too old or in the future, the tap
// takes the time of handling. A key down at 302 without a stamp is handled at 304 and gives 304 -
// 240 = 64, whereas a stamped one at 242 gives 2.
TEST_F(FocusedTaps, AKeyHandledLateCountsFromTheMomentItWentDown) {
    Window1& win = w();
    win.listenplay = false;
    Module1::stlevel = Module1::level = 0;  // crotchets
    startTest();
    ASSERT_EQ(QApplication::focusWidget(), win.TextField1);
    const Integer O = origin();
    // Each key goes down 8 ms into its tick and is handled 30 ms later, two
    // ticks on; the time on the key event decides which tick it counts in.
    enum class Stamp { KeyDown, None, TooOld, Ahead };
    struct Case { const char* what; Integer downTick; Stamp stamp; const char* cell; };
    const Case cases[] = {
        {"too early at its moment, though handled in time", 199, Stamp::KeyDown, nullptr},
        {"in time at its moment", 201, Stamp::KeyDown, "-39"},
        {"the key event's own time", 242, Stamp::KeyDown, "2"},
        {"no time (QTest's key click)", 302, Stamp::None, "64"},
        {"a time too old to trust", 362, Stamp::TooOld, "124"},
        {"a time ahead of the handler's", 422, Stamp::Ahead, "184"},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Running through the tick before leaves the clock where `downTick` begins, so the 8 ms
        // fall inside it.
        through(O + c.downTick - 1);
        clock.advanceMs(8);
        const auto downMs = std::uint32_t(clock.nowMicros() / 1000);
        clock.advanceMs(30);
        const auto handledMs = std::uint32_t(clock.nowMicros() / 1000);
        const Integer played = win.notesplayedsofar;
        if (c.stamp == Stamp::None) {
            keyOnFocus(Qt::Key_Space);
        } else {
            // The two bad stamps lie 2500 ms before the key went down and 5 ms after it is
            // handled.
            const std::uint32_t stamp = c.stamp == Stamp::KeyDown ? downMs
                                        : c.stamp == Stamp::TooOld ? downMs - 2500
                                                                   : handledMs + 5;
            clock.inject([&] {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
                press.setTimestamp(stamp);
                QCoreApplication::sendEvent(QApplication::focusWidget(), &press);
            });
        }
        if (!c.cell) {
            EXPECT_EQ(win.notesplayedsofar, played) << "not a tap";
            EXPECT_EQ(key().Cell(row, 1), "");
            // `row` stays put, since a refused key uses up no row and the next case fills this
            // one.
            continue;
        }
        EXPECT_EQ(key().Cell(row, 1).toStdString(), c.cell);
        // This tap is in row 1 but in slot 0: rows run on through the whole test, while the strip
        // begins again with the bar.
        if (c.downTick == 242) EXPECT_EQ(win.place[0], 2) << "the strip's mark at the key's in-bar time too";
        ++row;
    }
    EXPECT_EQ(win.notesplayedsofar, 5);
}

class MidiTaps : public KeyboardTaps {
protected:
    // The device has to exist before the program opens, because the input stream is opened at
    // start-up.
    void beforeOpen() override { midiDevices.addInput("Keys"); }
    void SetUp() override {
        KeyboardTaps::SetUp();
        Module1::midiinput = true;
        Module1::playmidinotes = true;
        w().listenplay = false;
        Module1::stlevel = Module1::level = 0;
    }
};

// The first value pushed after the device is the MIDI status byte: 144 is a note-on on channel 1,
// 145 one on channel 2, 128 a note-off on channel 1.
TEST_F(MidiTaps, OnlyNoteOnsOnChannelOneAreTapsAndVelocityZeroEndsTheEcho) {
    startTest();
    const Integer O = origin();
    through(O + 100);
    audioLog.clear();
    // Tick 100 lies before the limit of 200.
    midiDevices.push(0, 144, 70, 100);  // too early: dropped, not echoed
    through(O + 229);
    EXPECT_TRUE(audioLog.notes().empty());
    EXPECT_EQ(w().notesplayedsofar, 0);
    midiDevices.push(0, 145, 71, 100);  // channel 2
    midiDevices.push(0, 128, 72, 0);    // a note-off
    midiDevices.push(0, 144, 72, 90);   // a tap, read in the next run
    midiDevices.push(0, 144, 72, 0);    // ends the echo
    through(O + 230);
    // The echo sounds at 127 although the key was struck at 90. The other two messages leave no
    // trace.
    EXPECT_EQ(audioLog.notes(), (std::vector<std::pair<int, int>>{{72, 127}, {72, 0}}));
    EXPECT_EQ(w().notesplayedsofar, 1);
    EXPECT_EQ(key().Cell(0, 1), "-10");
    EXPECT_NE(key().Cell(0, 3), "");  // the pitch the bar generator gave stays
    EXPECT_EQ(Module1::allnotes, 1);
    EXPECT_EQ(w().place[0], 0);
    EXPECT_TRUE(pressKey());  // keys are swallowed while MIDI is the input
}

// A message waits in the device until the next run, so the time of reading is one tick late. The
// arrival stamp corrects this: arrival at 229 gives -11, not the -10 of its run at 230.
TEST_F(MidiTaps, AMessageCountsFromWhenItArrivedNotWhenTheTickRunReadIt) {
    startTest();
    const Integer O = origin();
    // Each message arrives 5 ms before the end of a tick, after that tick's
    // last run; the next tick's run reads it. Its stamp is that arrival,
    // made older by `olderMs`, or none.
    struct Case { const char* what; Integer arrivalTick; std::optional<std::uint32_t> olderMs; const char* cell; };
    const Case cases[] = {
        {"too early when it arrived, though read in time", 199, 0, nullptr},
        {"in time when it arrived", 200, 0, "-40"},
        {"arrived in the tick before the run", 229, 0, "-11"},
        {"no time given", 245, std::nullopt, "6"},
        {"a time too old to trust", 265, 2500, "26"},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        through(O + c.arrivalTick);
        // Five milliseconds back from the end of the tick is still inside that tick.
        const auto arrivedMs = std::uint32_t(clock.nowMicros() / 1000 - 5);
        const Integer played = w().notesplayedsofar;
        // A stamp of 0 stands for no time given. That case and the too old one count from the run,
        // as in 245 + 1 - 240 = 6.
        ASSERT_TRUE(midiDevices.push(0, 144, 72, 90, c.olderMs ? arrivedMs - *c.olderMs : 0));
        through(O + c.arrivalTick + 1);
        EXPECT_EQ(midiDevices.waiting(0), 0) << "read by the next tick's run";
        if (!c.cell) {
            EXPECT_EQ(w().notesplayedsofar, played) << "not a tap";
            continue;
        }
        EXPECT_EQ(key().Cell(row, 1).toStdString(), c.cell);
        ++row;
    }
    EXPECT_EQ(w().notesplayedsofar, 4);
}

TEST_F(MidiTaps, WithoutEchoATapIsRecordedSilentlyAndAClosedStreamIsReopened) {
    Module1::playmidinotes = false;
    startTest();
    const Integer O = origin();
    // Closed behind the running test's back; the next run has to notice and open the device again
    // before it can read.
    Module1::s->Close();
    through(O + 245);
    EXPECT_TRUE(midiDevices.isOpen(0));  // device 0, opened again by the tick
    // Emptied first, so that the later check concerns this one tap.
    audioLog.clear();
    midiDevices.push(0, 144, 60, 64);
    through(O + 246);
    EXPECT_TRUE(audioLog.notes().empty());
    EXPECT_EQ(key().Cell(0, 1), "6");
}
