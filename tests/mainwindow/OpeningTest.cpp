// The main window as it opens: the form, the idle state, the tables, the
// device scan, the totals and the tempo; and its closing.
#include <QRect>

#include "MainWindowFixture.h"
#include "app/Module1.h"
#include "engine/WindowFrame.h"
#include "platform/midi/PortMidiKit.h"
#include "resources/Resources.h"

namespace {

// The name is the control's object name, by which the test finds it in the form.
struct Place {
    const char* name;
    QRect rect;
};

// Every control with a place, in window coordinates.
const Place kPlaces[] = {
    {"Canvas1", {0, 2, 725, 231}},        {"TextField1", {-118, 371, 84, 22}},
    {"Canvas2", {0, 269, 712, 47}},       {"notelist", {967, 0, 196, 626}},
    {"lisplaylabel", {252, 233, 236, 37}}, {"BevelButton1", {277, 308, 173, 76}},
    {"BevelButton2", {68, 312, 141, 65}}, {"BevelButton3", {523, 312, 141, 65}},
    {"resultbox", {45, 416, 667, 189}},   {"perfect", {85, 426, 607, 46}},
    {"close", {85, 471, 286, 46}},        {"whoops", {383, 471, 263, 46}},
    {"summary", {53, 521, 646, 27}},      {"summary2", {53, 554, 646, 32}},
    {"Label2", {737, 47, 193, 27}},       {"tacclabel", {737, 165, 211, 27}},
    {"ttestslabel", {737, 105, 211, 27}}, {"thitslabel", {737, 193, 211, 27}},
    {"tnearlabel", {737, 222, 211, 27}},  {"tmisslabel", {737, 250, 211, 27}},
    {"tnoteslabel", {737, 135, 211, 27}}, {"BevelButton4", {756, 326, 117, 46}},
    {"Slider1", {748, 441, 156, 24}},     {"tmisslabel1", {748, 386, 156, 49}},
    {"tempolabel", {748, 468, 156, 36}},  {"retestlist", {-70, 441, 36, 128}},
    {"BevelButton5", {277, 382, 173, 38}}, {"PopupMenu1", {748, 550, 156, 20}},
    {"inslabel", {748, 518, 156, 27}},
};

class OpeningTest : public MainWindowFixture {};

TEST_F(OpeningTest, EveryControlStandsAtItsFormPlace) {
    Window1& w = openWindow();
    QWidget* form = mainwindow::formArea(w);
    ASSERT_NE(form, nullptr);
    for (const Place& p : kPlaces) {
        auto* control = form->findChild<QWidget*>(QString::fromLatin1(p.name));
        ASSERT_NE(control, nullptr) << p.name;
        // Some controls sit inside others, so their positions are mapped to the form first. The
        // label perfect lies in resultbox at (45, 416), so its place (85, 426) in the form is (40,
        // 10) within its parent.
        const QRect inWindow(control->mapTo(form, QPoint(0, 0)), control->size());
        EXPECT_EQ(inWindow, p.rect) << p.name;
    }
    EXPECT_EQ(form->size(), QSize(960, 625));
    EXPECT_EQ(w.width(), 960);
    // Equal minimum and maximum sizes are what fix the window's size; code that changes the width
    // has to move both.
    EXPECT_EQ(w.minimumSize(), w.maximumSize()) << "the player cannot resize the window";
    EXPECT_TRUE(w.windowTitle().isEmpty());
    EXPECT_EQ(w.TextField1->maxLength(), 1);
    EXPECT_EQ(w.notelist->table().ColumnCount(), 5);
    EXPECT_EQ(w.retestlist->table().ColumnCount(), 1);
}

TEST_F(OpeningTest, OpensIdleWithTheFormsTextsAndStates) {
    Window1& w = openWindow();
    // isHidden() reads the control's own state. isVisible() would also be false for any control
    // while the window is not shown, and so would prove nothing here.
    EXPECT_TRUE(w.lisplaylabel->isHidden());
    EXPECT_FALSE(w.BevelButton3->isEnabled());
    EXPECT_EQ(w.BevelButton3->Icon(), res::resultslight());
    EXPECT_EQ(w.BevelButton1->Icon(), res::go());
    EXPECT_EQ(w.BevelButton2->Icon(), res::options());
    EXPECT_EQ(w.BevelButton4->Icon(), res::help());
    EXPECT_EQ(w.BevelButton5->Icon(), res::newtest());
    EXPECT_TRUE(w.BevelButton5->isHidden());
    EXPECT_TRUE(w.resultbox->isHidden());
    EXPECT_EQ(w.perfect->parentWidget(), w.resultbox);
    // Both lines have to open with the same text, whatever that text is.
    EXPECT_EQ(w.summary->text(), w.summary2->text());
    EXPECT_EQ(w.Canvas1->Backdrop, res::canvasback());
    EXPECT_FALSE(w.Timer1.Enabled());
    EXPECT_FALSE(w.replaytimer.Enabled());
    EXPECT_FALSE(w.prestarttimer.Enabled());
    // Of the four timers, this is the one that runs from the start; it sends the note-offs half a
    // second later.
    EXPECT_TRUE(w.endtimer.Enabled());
    // -1 marks an unused entry, since 0 would be a valid index.
    for (auto mark : w.place) EXPECT_EQ(mark, -1);
    EXPECT_EQ(w.NotePlayer1.Instrument(), 1);
    // The mask drops whatever lies above the low 24 bits, so only the colour itself is compared.
    EXPECT_EQ(w.perfect->TextColor() & 0xFFFFFF, 0x008040u);
    EXPECT_EQ(w.tempolabel->TextColor() & 0xFFFFFF, 0x400080u);
}

TEST_F(OpeningTest, WithoutADataFileTheTotalsShowZeroAndTheTempoSixty) {
    Window1& w = openWindow();
    EXPECT_EQ(w.ttestslabel->text(), "Number of tests 0");
    EXPECT_EQ(w.tnoteslabel->text(), "Notes played 0");
    EXPECT_EQ(w.tacclabel->text(), "Accuracy 0%");
    EXPECT_EQ(w.thitslabel->text(), "Perfect hits 0%");
    EXPECT_EQ(w.tnearlabel->text(), "Pretty close hits 0%");
    EXPECT_EQ(w.tmisslabel->text(), "Way off hits 0%");
    EXPECT_EQ(w.tempolabel->text(), "60 bpm");
    // The slider holds ticks and the label beats per minute; at 60 the two happen to agree, as
    // 3600 / 60 = 60. Over the range of 20 to 80 the label runs from 180 down to 45.
    EXPECT_EQ(w.Slider1->value(), 60);
    EXPECT_EQ(w.Slider1->minimum(), 20);
    EXPECT_EQ(w.Slider1->maximum(), 80);
    EXPECT_EQ(w.Slider1->pageStep(), 1);
    EXPECT_EQ(Module1::tickspeed, 60);
}

TEST_F(OpeningTest, FillsTheRhythmGroupAndPitchTables) {
    openWindow();
    // The steps follow the C major scale up to 69, then skip 71 and end on 72, an octave above the
    // first note.
    EXPECT_EQ(Module1::midinote, (std::array<Module1::Integer, 7>{60, 62, 64, 65, 67, 69, 72}));
    const std::array<Module1::Integer, 31> space = {201, 266, 286, 288, 430, 356, 364, 304, 266, 201, 405,
                                                    353, 350, 413, 638, 420, 516, 510, 201, 266, 286, 288,
                                                    363, 414, 353, 435, 495, 495, 457, 457, 463};
    EXPECT_EQ(Module1::notespace, space);
    // Shared pictures are one object under several numbers.
    for (int i : {0, 9, 18}) EXPECT_EQ(Module1::notes[i], res::crot()) << i;
    for (int i : {1, 8, 19}) EXPECT_EQ(Module1::notes[i], res::CR()) << i;
    for (int i : {2, 20}) EXPECT_EQ(Module1::notes[i], res::quav()) << i;
    for (int i : {3, 21}) EXPECT_EQ(Module1::notes[i], res::sniff()) << i;
    EXPECT_EQ(Module1::notes[14], res::ssssss());
    EXPECT_EQ(Module1::notes[30], res::sssrs());
    EXPECT_EQ(Module1::sounds[0], res::c());
    EXPECT_EQ(Module1::sounds[6], res::ch());
}

TEST_F(OpeningTest, EndTimerSwitchesEveryNoteOffHalfASecondAfterOpening) {
    openWindow();
    // One millisecond short of the interval nothing may have been sent; the next one brings
    // note-offs for 0 to 127 in rising order.
    clock.advanceMs(499);
    EXPECT_TRUE(audioLog.notesOff().empty());
    clock.advanceMs(1);
    std::vector<int> expected(128);
    for (int n = 0; n < 128; ++n) expected[n] = n;
    EXPECT_EQ(audioLog.notesOff(), expected);
    // Another two seconds would hold four more intervals, so a repeating timer would have pushed
    // the count past 128.
    clock.advanceMs(2000);
    EXPECT_EQ(audioLog.notesOff().size(), 128u) << "a single shot";
}

// ---- the device scan ----------------------------------------------------------

TEST_F(OpeningTest, WithTwoInputsBothOpenInTurnAndTheSecondStays) {
    const int first = midiDevices.addInput("Keys A");
    const int second = midiDevices.addInput("Keys B");
    openWindow();
    // The scan opens the inputs in turn and closes each before it tries the next, so two are never
    // open together and the last one stays.
    EXPECT_EQ(midiDevices.journal(),
              (std::vector<std::string>{"open 0", "close 0", "open 1"}));
    EXPECT_FALSE(midiDevices.isOpen(first));
    EXPECT_TRUE(midiDevices.isOpen(second));
    ASSERT_TRUE(Module1::s);
    EXPECT_EQ(Module1::s->DeviceID(), second);
    EXPECT_TRUE(Module1::midiinputpos);
    EXPECT_TRUE(Module1::pm);
}

TEST_F(OpeningTest, AnInputThatOpensThenOneThatFailsLeavesNoOpenStream) {
    const int good = midiDevices.addInput("Keys");
    const int broken = midiDevices.addInput("Broken", false);
    openWindow();
    // midiinputpos records that some input opened during the scan, not that one is open now. The
    // good input was closed before the broken one was tried, so the flag is true while DeviceID()
    // is -1.
    EXPECT_TRUE(Module1::midiinputpos);
    ASSERT_TRUE(Module1::s);
    EXPECT_EQ(Module1::s->DeviceID(), -1);
    EXPECT_FALSE(midiDevices.isOpen(good));
    EXPECT_EQ(midiDevices.openAttempts(broken), 1);
}

TEST_F(OpeningTest, OutputsAndDevicesWithoutInformationGetNoStream) {
    const int synth = midiDevices.addOutput("Synth");
    midiDevices.addWithoutInfo();
    openWindow();
    EXPECT_EQ(midiDevices.openAttempts(synth), 0);
    // Without an input to try, no stream object is made, so s stays null and has to be tested
    // before use.
    EXPECT_FALSE(Module1::s);
    EXPECT_FALSE(Module1::midiinputpos);

}

TEST_F(OpeningTest, AnOutputBetweenInputsIsSkippedAndTheLastInputIsOpened) {
    midiDevices.addInput("Keys A");
    const int synth = midiDevices.addOutput("Synth");
    const int last = midiDevices.addInput("Keys B");
    openWindow();
    // The output is passed over without an attempt to open it, and it does not end the scan: the
    // input after it is still reached.
    EXPECT_EQ(midiDevices.openAttempts(synth), 0);
    EXPECT_EQ(Module1::s->DeviceID(), last);
}

TEST_F(OpeningTest, OnlyFailingInputsLeaveMidiInputUnavailable) {
    midiDevices.addInput("Broken", false);
    openWindow();
    EXPECT_FALSE(Module1::midiinputpos);
    // A failed attempt leaves a stream object behind, with -1 for its device. That differs from
    // the case without inputs, where s is null.
    ASSERT_TRUE(Module1::s);
    EXPECT_EQ(Module1::s->DeviceID(), -1);
}

// ---- closing ---------------------------------------------------------------------------

TEST_F(OpeningTest, ClosingClosesTheInputThatOpenedAtStartUp) {
    const int keys = midiDevices.addInput("Keys");
    Window1& w = openWindow();
    // With a single input the scan itself closes nothing, so the one close counted below comes
    // from this call. The stream object remains, with its device back at -1.
    w.Event_Close();
    EXPECT_FALSE(midiDevices.isOpen(keys));
    EXPECT_EQ(midiDevices.closeCount(keys), 1);
    EXPECT_EQ(Module1::s->DeviceID(), -1);
}

TEST_F(OpeningTest, ClosingWithoutMidiTouchesNoStream) {
    Window1& w = openWindow();
    // s is null here, so the close handler must get by without a stream, and the empty journal
    // shows that no device was opened or closed.
    w.Event_Close();
    EXPECT_FALSE(Module1::s);
    EXPECT_TRUE(midiDevices.journal().empty());
}

}  // namespace
