// The options window's form, its opening from the current settings, and its
// life as a single instance.
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTemporaryDir>
#include <QRadioButton>
#include <tuple>

#include "app/Module1.h"
#include "options/OptionWindow.h"
#include "platform/midi/PortMidiKit.h"
#include "platform/ui/Controls.h"
#include "resources/Resources.h"
#include "OptionsFixture.h"

namespace {

// Gives back all checked buttons of a box, not just the first. Comparing the result with a
// one-element list therefore checks both which button is selected and that no second one is.
QList<QRadioButton*> selectedIn(QGroupBox* box) {
    QList<QRadioButton*> selected;
    for (QRadioButton* b : box->findChildren<QRadioButton*>())
        if (b->isChecked()) selected << b;
    return selected;
}

// Every setting the window can write, and the repeat state it can cancel.
auto settings(const Window1& w) {
    // make_tuple copies the values, so a snapshot taken before a step can be compared with one
    // taken after it. The last member is -2 when there is no device object, which keeps the
    // comparison valid without MIDI.
    return std::make_tuple(Module1::level, Module1::stlevel, w.beatsinbar, w.bars, w.listenplay,
                           Module1::earlychange, Module1::reptest, Module1::retest, Module1::midiinput,
                           Module1::playmidinotes, Module1::skillcorrect, w.retestlist->table().RowCount(),
                           Module1::s ? Module1::s->DeviceID() : -2);
}

using OptionWindowTest = OptionsFixture;

TEST_F(OptionWindowTest, FormIsAFixedWhiteWindowWithEveryControlAtItsPlace) {
    openWindow();
    optionwin& o = options();
    EXPECT_EQ(o.windowTitle(), "Options");
    EXPECT_EQ(o.size(), QSize(830, 560));
    EXPECT_EQ(o.minimumSize(), QSize(830, 560));
    EXPECT_EQ(o.maximumSize(), QSize(830, 560));
    EXPECT_FALSE(o.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(o.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(o.palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(o.parentWidget(), window.get());
    EXPECT_TRUE(o.findChildren<QPushButton*>().isEmpty());  // no OK or Cancel

    // Places are the form's, in window coordinates, also inside group boxes.
    struct Placed {
        QWidget* control;
        QRect form;
    };
    const Placed table[] = {
        {o.GroupBox1, {7, 10, 396, 530}},      {o.BevelButton9, {227, 65, 167, 51}},
        {o.RadioButton8, {35, 475, 21, 21}},   {o.Label4, {62, 227, 322, 20}},
        {o.Canvas4, {724, 32, 38, 63}},        {o.RadioButton16, {703, 148, 23, 20}},
        {o.Label7, {644, 135, 39, 39}},        {o.Slider1, {500, 334, 220, 24}},
        {o.CheckBox2, {483, 277, 301, 20}},    {o.Listbox1, {470, 495, 300, 39}},
        {o.RadioButton20, {482, 470, 57, 20}}, {o.PopupMenu1, {537, 383, 273, 20}},
        {o.Label16, {433, 383, 100, 20}},
    };
    for (const Placed& p : table) {
        ASSERT_NE(p.control, nullptr);
        // mapTo turns the control's own origin into window coordinates, so a control nested in a
        // group box is compared on the same terms as one placed directly on the window.
        EXPECT_EQ(QRect(p.control->mapTo(&o, QPoint(0, 0)), p.control->size()), p.form)
            << p.control->metaObject()->className();
    }
    EXPECT_EQ(o.CheckBox2->text(), "  Repeat each test until happy");
    EXPECT_EQ(o.Label4->text(), "All previous levels may be incuded from here onwards");
    // The mask drops the alpha byte and leaves red, green and blue.
    EXPECT_EQ(o.Label1->TextColor() & 0xFFFFFF, 0x8000FFu);
    EXPECT_EQ(o.BevelButton1->Icon(), res::l1());
    EXPECT_EQ(o.BevelButton9->Icon(), res::l1t());
    EXPECT_EQ(o.Canvas2->Backdrop, res::t34());
    EXPECT_EQ(o.Slider1->singleStep(), 10);
    // Without tracking, dragging reports a new value on release and not at each position on the
    // way.
    EXPECT_FALSE(o.Slider1->hasTracking());
    ASSERT_EQ(o.PopupMenu1->count(), 3);
    EXPECT_EQ(o.PopupMenu1->itemText(0), "Most accurate (60th of a second)");

    // One exclusive set per group box.
    EXPECT_EQ(selectedIn(o.GroupBox1), QList<QRadioButton*>{o.RadioButton1});
    // Qt keeps radio buttons exclusive among those with the same parent. A new level must move the
    // selection within its own box and leave the other four boxes as they were.
    o.RadioButton6->click();
    EXPECT_EQ(selectedIn(o.GroupBox1), QList<QRadioButton*>{o.RadioButton6});
    EXPECT_EQ(selectedIn(o.GroupBox2), QList<QRadioButton*>{o.RadioButton11});
    EXPECT_EQ(selectedIn(o.GroupBox3), QList<QRadioButton*>{o.RadioButton13});
    EXPECT_EQ(selectedIn(o.GroupBox4), QList<QRadioButton*>{o.RadioButton17});
    EXPECT_EQ(selectedIn(o.GroupBox5), QList<QRadioButton*>{o.RadioButton19});
}

TEST_F(OptionWindowTest, OpensShowingLevel30ThreeBeatsTwelveBarsPlayThroughAndMidi) {
    // The order of adding gives the numbers 0, 1 and 2. Keys B therefore stands in the second row
    // but carries device number 2.
    midiDevices.addInput("Keys A");
    midiDevices.addOutput("Synth");
    midiDevices.addInput("Keys B");
    Window1& w = openWindow();
    ASSERT_TRUE(Module1::midiinputpos);
    // The settings go in before options() is called, as the window takes its selection from them
    // while it opens.
    Module1::level = 30;
    w.beatsinbar = 3;
    w.bars = 12;
    w.listenplay = false;
    Module1::midiinput = true;
    Module1::earlychange = 50;
    // Opening selects buttons and moves the slider in code. The snapshot catches a handler that
    // answers this by writing a setting.
    const auto before = settings(w);

    optionwin& o = options();
    EXPECT_EQ(selectedIn(o.GroupBox1), QList<QRadioButton*>{o.RadioButton8});
    EXPECT_EQ(selectedIn(o.GroupBox2), QList<QRadioButton*>{o.RadioButton10});
    EXPECT_EQ(selectedIn(o.GroupBox3), QList<QRadioButton*>{o.RadioButton15});
    EXPECT_EQ(selectedIn(o.GroupBox4), QList<QRadioButton*>{o.RadioButton18});
    EXPECT_EQ(selectedIn(o.GroupBox5), QList<QRadioButton*>{o.RadioButton20});
    EXPECT_TRUE(o.Slider1->isEnabled());
    // The slider holds 100 minus earlychange, and 50 is the value where both numbers agree.
    EXPECT_EQ(o.Slider1->value(), 50);
    EXPECT_EQ(o.Label14->text(), "50");
    EXPECT_FALSE(o.Listbox1->isHidden());
    const platform::TextTable& list = o.Listbox1->table();
    ASSERT_EQ(list.RowCount(), 2);
    EXPECT_EQ(list.Cell(0, 0), "Keys A");
    EXPECT_EQ(list.Cell(0, 1), "0");
    EXPECT_EQ(list.Cell(1, 0), "Keys B");
    EXPECT_EQ(list.Cell(1, 1), "2");
    EXPECT_EQ(settings(w), before);
}

// Each case sets the whole state by hand, then compares a snapshot from before with one taken
// after opening and another taken after closing.
TEST_F(OptionWindowTest, OpeningAndClosingChangesNoSetting) {
    midiDevices.addInput("Keys");
    Window1& w = openWindow();
    struct Case {
        Module1::Integer level, stlevel, beats, bars;
        bool listenplay, reptest, midiinput, echo;
        Module1::Integer earlychange, skill;
    };
    // Between them the cases take each flag both ways and bring earlychange to both ends of the
    // slider's range, 100 and 10.
    const Case cases[] = {
        {2, 0, 4, 4, true, false, false, false, 80, 0},  // the first start
        {11, 9, 5, 16, false, true, true, true, 100, 2},
        {24, 0, 2, 8, false, true, false, false, 10, 1},
    };
    for (const Case& c : cases) {
        Module1::level = c.level;
        Module1::stlevel = c.stlevel;
        w.beatsinbar = c.beats;
        w.bars = c.bars;
        w.listenplay = c.listenplay;
        Module1::reptest = c.reptest;
        Module1::retest = c.reptest;
        // The list is emptied first, so a case has one waiting row with repeat on and none without
        // it. If opening or closing cancelled the repeat, the row count in the snapshot would drop
        // from 1 to 0.
        w.retestlist->table().DeleteAllRows();
        if (c.reptest) w.retestlist->table().AddRow("3");
        Module1::midiinput = c.midiinput;
        Module1::playmidinotes = c.echo;
        Module1::earlychange = c.earlychange;
        Module1::skillcorrect = c.skill;
        const auto before = settings(w);
        optionwin& o = options();
        EXPECT_EQ(settings(w), before) << "level " << c.level;
        // The label shows earlychange itself, not the slider's position: for 10 it reads "10"
        // while the slider stands at 90.
        EXPECT_EQ(o.Label14->text().toLongLong(), c.earlychange);
        EXPECT_EQ(o.CheckBox2->isChecked(), c.reptest);
        EXPECT_EQ(o.CheckBox1->isChecked(), c.echo);
        EXPECT_EQ(o.PopupMenu1->currentIndex(), c.skill);
        // The controls that the mode and input handlers switch agree with
        // the settings, also for the ones the form selects already.
        EXPECT_EQ(o.Slider1->isEnabled(), !c.listenplay);
        EXPECT_EQ(o.Listbox1->isHidden(), !c.midiinput);
        // The next case needs a window built from its own settings, because options() hands back a
        // window that is still open.
        o.Close();
        EXPECT_FALSE(optionwin::exists());
        EXPECT_EQ(settings(w), before) << "level " << c.level;
    }
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(OptionWindowTest, IsOneInstanceShownModalByTheOptionsButtonAndGoneOnceClosed) {
    Window1& w = openWindow();
    optionwin* first = optionwin::get();
    EXPECT_EQ(optionwin::get(), first);
    // A second get() that filled the form again would leave more than 21 radio buttons.
    EXPECT_EQ(first->findChildren<QRadioButton*>().size(), 21);
    first->Close();
    // The instance must be gone as soon as Close() returns, without a turn of the event loop,
    // since the next request may follow at once.
    EXPECT_FALSE(optionwin::exists());

    // The options button shows it modal without waiting on the test clock.
    w.BevelButton2_Action();
    ASSERT_TRUE(optionwin::exists());
    optionwin* shown = optionwin::get();
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->windowModality(), Qt::ApplicationModal);
    // This goes through Qt's close() and not the window's own Close(); both ways must give up the
    // instance.
    shown->close();  // the close box
    EXPECT_FALSE(optionwin::exists());
    EXPECT_NE(optionwin::get(), nullptr);  // the next request builds afresh
}

TEST_F(OptionWindowTest, MissingPicturesLeaveEmptyButtonsAndTheWindowWorks) {
    QTemporaryDir empty;
    // The picture folder is changed before openWindow(), because the windows take their pictures
    // while they are built.
    res::resetForTesting();
    res::setPictureFolderForTesting(empty.path());
    Window1& w = openWindow();
    optionwin& o = options();
    EXPECT_EQ(o.BevelButton5->Icon(), nullptr);
    EXPECT_EQ(o.Canvas1->Backdrop, nullptr);
    // A button without a picture must still write its level, here 17.
    o.BevelButton5->click();
    EXPECT_EQ(Module1::level, 17);
    o.RadioButton12->click();
    EXPECT_EQ(w.beatsinbar, 5);
    o.Close();
    // The main window goes before the pictures are reset, since its controls hold plain pointers
    // to them. The folder is then put back for the tests that follow.
    window.reset();
    res::setPictureFolderForTesting({});
    res::resetForTesting();
}

}  // namespace

namespace {

using OptionControlsTest = OptionsFixture;

// Calling click() skips the hit test, so it cannot show which part of a button reacts. This test
// sends real mouse events, which need a window that is on screen.
TEST_F(OptionControlsTest, AClickAnywhereInARadioButtonsBoxSelectsIt) {
    midiDevices.addInput("Keys");
    Window1& w = openWindow();
    Module1::midiinput = true;  // so that "Computer keyboard" starts unselected
    optionwin& o = options();
    o.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&o));
    struct Case {
        QRadioButton* button;
        // Reads the setting when called, not when the table is built, so it sees the value after
        // the click.
        std::function<bool()> written;
    };
    const Case cases[] = {
        {o.RadioButton14, [&] { return w.bars == 8; }},         // 28 x 20, the caption "8" beside it
        {o.RadioButton16, [&] { return w.bars == 16; }},
        {o.RadioButton12, [&] { return w.beatsinbar == 5; }},
        {o.RadioButton7, [&] { return Module1::level == 27; }},  // 21 x 21
        {o.RadioButton18, [&] { return !w.listenplay; }},       // 25 x 25
        {o.RadioButton19, [&] { return !Module1::midiinput; }},  // "Computer keyboard", past its caption
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button->objectName().toStdString() + " " + c.button->text().toStdString());
        // A button that is selected already would pass the checks below even if the mouse click
        // missed it.
        ASSERT_FALSE(c.button->isChecked());
        // Right of the circle, near the box's right edge.
        QTest::mouseClick(c.button, Qt::LeftButton, {}, QPoint(c.button->width() - 2, c.button->height() / 2));
        EXPECT_TRUE(c.button->isChecked());
        EXPECT_TRUE(c.written());
    }
}

TEST_F(OptionControlsTest, TwoMidiInputsShowWholeWithoutAScrollBar) {
    // Row height and text height both depend on the font, so the program's fonts are installed
    // before the window is built.
    res::installFonts();
    midiDevices.addInput("USB Keyboard");
    midiDevices.addInput("Second Keyboard");
    openWindow();
    // Set before the window opens, so that the device list is shown and filled from the start.
    Module1::midiinput = true;
    optionwin& o = options();
    o.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&o));
    ui::ListBox& list = *o.Listbox1;
    ASSERT_EQ(list.table().RowCount(), 2);
    ASSERT_TRUE(list.isVisible());
    EXPECT_FALSE(list.verticalScrollBar()->isVisible());
    // visualRect() gives its result in viewport coordinates, so a row can be compared directly
    // with the viewport's own rectangle. A row cut off at the bottom would reach past it.
    const QRect room = list.viewport()->rect();
    for (int row = 0; row < 2; ++row) {
        const QRect cell = list.visualRect(list.model()->index(row, 0));
        EXPECT_TRUE(room.contains(cell)) << "row " << row << " at " << cell.y() << ", " << cell.height()
                                         << " high, in " << room.height();
        // The row is tall enough for its text.
        EXPECT_GE(cell.height(), list.fontMetrics().height()) << "row " << row;
    }
}

}  // namespace
