// Repeat, the input method with the MIDI device list, MIDI echo and the
// accuracy menu.
#include <QApplication>
#include <QMessageBox>

#include "OptionsFixture.h"
#include "app/Module1.h"
#include "platform/midi/PortMidiKit.h"
#include "resources/Resources.h"

namespace {

using RepeatOptionTest = OptionsFixture;

// Each round opens the window with repeat on and a test waiting in the retest list, then unticks
// the box. The flags, the list and the picture on the start button must all follow from that one
// click.
TEST_F(RepeatOptionTest, ClearingRepeatCancelsAPendingRepeatAndTurnsRepeatToGo) {
    Window1& w = openWindow();
    struct Case {
        Picture* icon;
        Picture* after;
    };
    // Just the repeat picture may turn into go. The stop row shows that the handler looks at the
    // current picture instead of setting go every time.
    const Case cases[] = {{res::repeat(), res::go()}, {res::go(), res::go()}, {res::stop(), res::stop()}};
    // With no pictures loaded, the icon checks below would compare null with null and prove
    // nothing.
    ASSERT_NE(res::repeat(), nullptr);
    for (const Case& c : cases) {
        Module1::reptest = true;
        Module1::retest = true;
        w.retestlist->table().AddRow("4");
        w.retestlist->table().AddRow("1");
        w.BevelButton1->setIcon(c.icon);
        w.BevelButton5->setVisible(true);
        // The window reads reptest while opening, so the flag has to be set before this call. The
        // click then unticks the box instead of ticking it.
        optionwin& o = options();
        ASSERT_TRUE(o.CheckBox2->isChecked());
        o.CheckBox2->click();
        EXPECT_FALSE(Module1::reptest);
        EXPECT_FALSE(Module1::retest);
        EXPECT_EQ(w.retestlist->table().RowCount(), 0);
        EXPECT_EQ(w.BevelButton1->Icon(), c.after);
        EXPECT_FALSE(w.BevelButton5->isHidden());  // the new-test button is left alone
        // A window left open would still show the cleared box, and the isChecked() assertion would
        // stop the next round.
        o.Close();
    }
}

TEST_F(RepeatOptionTest, TickingRepeatKeepsAPendingRepeat) {
    Window1& w = openWindow();
    Module1::retest = true;
    w.retestlist->table().AddRow("4");
    w.BevelButton1->setIcon(res::repeat());
    // The box starts clear here, so this click ticks it; the waiting row and the repeat picture
    // must survive.
    options().CheckBox2->click();
    EXPECT_TRUE(Module1::reptest);
    EXPECT_TRUE(Module1::retest);
    EXPECT_EQ(w.retestlist->table().RowCount(), 1);
    EXPECT_EQ(w.BevelButton1->Icon(), res::repeat());
}

using MidiInputTest = OptionsFixture;

TEST_F(MidiInputTest, WithoutAnInputAtStartUpMidiIsRefusedWithAMessage) {
    // An output on its own must not count as an input, so midiinputpos stays false after start-up.
    midiDevices.addOutput("Synth");
    openWindow();
    ASSERT_FALSE(Module1::midiinputpos);
    optionwin& o = options();
    o.RadioButton20->click();
    EXPECT_EQ(messages, QStringList{"No MIDI input device found."});
    EXPECT_FALSE(Module1::midiinput);
    // The refused choice is undone: the selection goes back to the keyboard button, and the device
    // list stays hidden and empty.
    EXPECT_TRUE(o.RadioButton19->isChecked());
    EXPECT_FALSE(o.RadioButton20->isChecked());
    EXPECT_TRUE(o.Listbox1->isHidden());
    EXPECT_EQ(o.Listbox1->table().RowCount(), 0);
    o.Listbox1->clickCell(0, 0);  // nothing to open, nothing fails
}

TEST_F(MidiInputTest, TheRealMessageBoxDoesNotHoldUpATestOnTheTestClock) {
    openWindow();
    // SetUp put a recorder in place of the message box. This brings the program's own box back for
    // the one test that needs it.
    optionwin::messageBox = realMessageBox;
    optionwin& o = options();
    // A box that waited for an answer would keep click() from returning, as nobody is there to
    // press its button.
    o.RadioButton20->click();
    EXPECT_TRUE(o.RadioButton19->isChecked());
    QMessageBox* box = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<QMessageBox*>(top); b && b->isVisible()) box = b;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "No MIDI input device found.");
    // The box is still open at this point and belongs to no later test, so it is removed here.
    delete box;
}

TEST_F(MidiInputTest, ListsEachInputOnceAndNoOutputHoweverOftenMidiIsChosen) {
    const int keys = midiDevices.addInput("Keys");
    midiDevices.addOutput("Synth");
    openWindow();
    optionwin& o = options();
    EXPECT_TRUE(o.Listbox1->isHidden());
    // The second round shows that the list is not added to on each choice: a list that kept its
    // old row would then have two.
    for (int round = 0; round < 2; ++round) {
        o.RadioButton20->click();
        EXPECT_TRUE(Module1::midiinput);
        EXPECT_FALSE(o.Listbox1->isHidden());
        const platform::TextTable& list = o.Listbox1->table();
        ASSERT_EQ(list.RowCount(), 1);
        EXPECT_EQ(list.Cell(0, 0), "Keys");
        EXPECT_EQ(list.Cell(0, 1), QString::number(keys));
        o.RadioButton19->click();
        EXPECT_FALSE(Module1::midiinput);
        EXPECT_TRUE(o.Listbox1->isHidden());
    }
    EXPECT_EQ(midiDevices.openCount(keys), 1);  // choosing "Midi" reopens nothing
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(MidiInputTest, AClickOnARowOpensTheDeviceNumberedInThatRow) {
    midiDevices.addInput("Keys A");                  // 0
    const int synth = midiDevices.addOutput("Synth");  // 1: no row
    const int keysB = midiDevices.addInput("Keys B");  // 2: second row
    openWindow();
    optionwin& o = options();
    o.RadioButton20->click();
    ASSERT_EQ(o.Listbox1->table().RowCount(), 2);
    ASSERT_TRUE(Module1::s);
    // With the device closed first, an open device after the click can only be the click's work.
    Module1::s->Close();

    o.Listbox1->clickCell(1, 0);
    // Row 1 holds device number 2, because the output took number 1. Opening by row index would
    // reach the synth instead.
    EXPECT_EQ(Module1::s->DeviceID(), keysB);
    EXPECT_TRUE(midiDevices.isOpen(keysB));
    EXPECT_EQ(midiDevices.openAttempts(synth), 0);
    o.Listbox1->clickCell(0, 1);  // either column
    EXPECT_EQ(Module1::s->DeviceID(), 0);
    // Choosing another row also closes the device that was open before.
    EXPECT_FALSE(midiDevices.isOpen(keysB));
}

TEST_F(MidiInputTest, ADeviceThatWillNotOpenFallsBackToDevice1) {
    const int broken = midiDevices.addInput("Broken", false);  // 0
    const int keys = midiDevices.addInput("Keys");             // 1
    openWindow();
    optionwin& o = options();
    o.RadioButton20->click();
    ASSERT_EQ(o.Listbox1->table().RowCount(), 2);
    // Keys may have been opened before the click, so the fallback is measured as one more opening
    // and not as a fixed count.
    const auto opensBefore = midiDevices.openCount(keys);
    o.Listbox1->clickCell(0, 0);
    EXPECT_EQ(midiDevices.openAttempts(broken), 2);  // start-up scan and the click
    EXPECT_EQ(midiDevices.openCount(keys), opensBefore + 1);
    EXPECT_EQ(Module1::s->DeviceID(), keys);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(MidiInputTest, EchoBoxWritesItsSettingWhateverTheInput) {
    openWindow();
    optionwin& o = options();
    o.CheckBox1->click();
    EXPECT_TRUE(Module1::playmidinotes);
    EXPECT_TRUE(reopenOptions().CheckBox1->isChecked());
    // The reopened window starts with the box ticked, so this click turns echo off again.
    optionwin::get()->CheckBox1->click();
    EXPECT_FALSE(Module1::playmidinotes);
}

using AccuracyTest = OptionsFixture;

TEST_F(AccuracyTest, ChosenRowIsTheToleranceAndStaysChosenOnReopening) {
    openWindow();
    optionwin& o = options();
    EXPECT_EQ(o.PopupMenu1->currentIndex(), 0);
    o.PopupMenu1->setCurrentIndex(2);  // "Relaxed"
    EXPECT_EQ(Module1::skillcorrect, 2);
    // Filling the menu selects its first row by itself; that must not
    // overwrite the tolerance before the chosen row is shown.
    optionwin& again = reopenOptions();
    EXPECT_EQ(again.PopupMenu1->currentIndex(), 2);
    EXPECT_EQ(Module1::skillcorrect, 2);
    again.PopupMenu1->setCurrentIndex(1);
    EXPECT_EQ(Module1::skillcorrect, 1);
}

}  // namespace
