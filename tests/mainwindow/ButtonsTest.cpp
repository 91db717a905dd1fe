// The tempo slider, the instrument menu and the window buttons of the main
// window, with the wide view behind the help button.
#include "MainWindowFixture.h"
#include "app/Module1.h"
#include "engine/TempoAndInstrument.h"
#include "engine/WindowFrame.h"
#include "scoring/ResultsWindow.h"

namespace {

class ButtonsTest : public MainWindowFixture {};

TEST_F(ButtonsTest, TheTempoLabelShowsTheIntegerQuotientInBeatsPerMinute) {
    Window1& w = openWindow();
    // The texts are 3600 / ticks with the fraction cut: 70 gives 51.43 and so 51. The slider opens
    // at 60, and QSlider signals nothing when set to the value it has, so 60 stands last, where it
    // is a real change from 80.
    const std::pair<int, const char*> cases[] = {
        {20, "180 bpm"}, {24, "150 bpm"}, {45, "80 bpm"}, {70, "51 bpm"}, {80, "45 bpm"}, {60, "60 bpm"}};
    for (const auto& [ticks, text] : cases) {
        w.Slider1->setValue(ticks);
        EXPECT_EQ(Module1::tickspeed, ticks);
        EXPECT_EQ(w.tempolabel->text(), text) << ticks;
    }
}

TEST_F(ButtonsTest, ATempoOfZeroIsNeverDividedBy) {
    EXPECT_FALSE(mainwindow::tempoText(0).has_value());
    // A negative tempo is still divided, and the quotient is cut toward zero: 3600 / -7 = -514.28
    // gives -514.
    EXPECT_EQ(mainwindow::tempoText(-7).value(), "-514 bpm");
}

TEST_F(ButtonsTest, TheSliderReportsOnlyWhenTheThumbIsReleased) {
    Window1& w = openWindow();
    EXPECT_FALSE(w.Slider1->hasTracking());
    w.Slider1->setSliderDown(true);
    // With tracking off, a held thumb moves the slider's position but not its value, so the tempo
    // stays at 60. Letting go commits the position, and 3600 / 25 gives 144.
    w.Slider1->setSliderPosition(25);
    EXPECT_EQ(Module1::tickspeed, 60);
    w.Slider1->setSliderDown(false);
    EXPECT_EQ(Module1::tickspeed, 25);
    EXPECT_EQ(w.tempolabel->text(), "144 bpm");
}

TEST_F(ButtonsTest, InstrumentRowsSetTheirProgramAndTheDrumKitIs16385) {
    Window1& w = openWindow();
    ASSERT_EQ(w.PopupMenu1->count(), 129);
    EXPECT_EQ(w.PopupMenu1->currentIndex(), 0);
    // Rows count from 0 and programs from 1, so row 127 is program 128; the drum kit in row 128
    // breaks the pattern. The opening row stands last, since choosing it while it is current would
    // signal no change.
    const std::pair<const char*, int> cases[] = {
        {"Bright Acoustic Piano", 2}, {"Gunshot Table", 128}, {"Drum Kit", 16385}, {"Acoustic Grand Piano", 1}};
    for (const auto& [name, instrument] : cases) {
        const int row = w.PopupMenu1->findText(QString::fromLatin1(name));
        ASSERT_GE(row, 0) << name;
        w.PopupMenu1->setCurrentIndex(row);
        EXPECT_EQ(w.NotePlayer1.Instrument(), instrument) << name;
    }
    EXPECT_EQ(w.PopupMenu1->itemText(127), "Gunshot Table");
    EXPECT_EQ(w.PopupMenu1->itemText(128), "Drum Kit");
    // A combo box with nothing selected has index -1, which must not become a program number.
    EXPECT_FALSE(mainwindow::instrumentForRow(-1).has_value());
}

// ---- the help button and the wide view -------------------------------------------------

TEST_F(ButtonsTest, ShiftControlAndAltTurnTheHelpButtonIntoTheWideViewToggle) {
    Window1& w = openWindow();
    // A widget in a window that is not shown has an empty visible region, so the checks on
    // notelist need the window on screen. The list starts at x = 967, beyond the normal width of
    // 960 and inside the wide 1170.
    w.show();
    held = {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier};
    w.BevelButton4->click();
    EXPECT_EQ(w.width(), 1170);
    EXPECT_EQ(mainwindow::formArea(w)->width(), 1170);
    EXPECT_TRUE(w.notelist->visibleRegion().boundingRect().width() > 0) << "the answer key comes into view";
    EXPECT_EQ(helpwin::current(), nullptr);
    w.BevelButton4->click();
    EXPECT_EQ(w.width(), 960);
    EXPECT_TRUE(w.notelist->visibleRegion().isEmpty());
    EXPECT_EQ(helpwin::current(), nullptr);
    EXPECT_EQ(w.minimumSize(), w.maximumSize()) << "still not resizable by the player";
}

TEST_F(ButtonsTest, AnyOtherWidthBecomesTheWideView) {
    Window1& w = openWindow();
    // 1000 is neither of the two widths. The toggle goes back to 960 only from 1170, so from here
    // it widens.
    mainwindow::setViewWidth(w, 1000);
    held = {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier};
    w.BevelButton4->click();
    EXPECT_EQ(w.width(), 1170);
}

TEST_F(ButtonsTest, WithoutAllThreeKeysTheHelpButtonShowsHelp) {
    Window1& w = openWindow();
    // The sets of two each lack one of the three keys, and the last shows that Meta does not stand
    // in for Alt.
    const std::set<Qt::KeyboardModifier> combos[] = {
        {},
        {Qt::ShiftModifier, Qt::ControlModifier},
        {Qt::ShiftModifier, Qt::AltModifier},
        {Qt::ControlModifier, Qt::AltModifier},
        {Qt::ShiftModifier, Qt::ControlModifier, Qt::MetaModifier},
    };
    for (const auto& combo : combos) {
        held = combo;
        w.BevelButton4->click();
        EXPECT_EQ(w.width(), 960);
        ASSERT_NE(helpwin::current(), nullptr);
        EXPECT_TRUE(helpwin::current()->isVisible());
        // Closing clears current(), so the next round has to bring up a help window of its own.
        helpwin::current()->close();
    }
}

TEST_F(ButtonsTest, TheKeysAreReadShiftFirstAndOnlyAsFarAsNeeded) {
    Window1& w = openWindow();
    w.BevelButton4->click();
    // The fixture's key query logs each question. With nothing held, the answer for Shift settles
    // the matter and Control and Alt are not asked about.
    EXPECT_EQ(asked, (std::vector<Qt::KeyboardModifier>{Qt::ShiftModifier}));
    // The log grows across clicks, so it is emptied before the second one. Now Shift is held and
    // Control is not, which ends the questions after two.
    asked.clear();
    held = {Qt::ShiftModifier};
    w.BevelButton4->click();
    EXPECT_EQ(asked, (std::vector<Qt::KeyboardModifier>{Qt::ShiftModifier, Qt::ControlModifier}));
}

TEST_F(ButtonsTest, TheHelpButtonTwiceLeavesOneHelpWindow) {
    Window1& w = openWindow();
    w.BevelButton4->click();
    helpwin* first = helpwin::current();
    ASSERT_NE(first, nullptr);
    w.BevelButton4->click();
    EXPECT_EQ(helpwin::current(), first);
    EXPECT_EQ(QApplication::topLevelWidgets().count(first), 1);
    int helpWindows = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<helpwin*>(top) && top->isVisible()) ++helpWindows;
    EXPECT_EQ(helpWindows, 1);
}

TEST_F(ButtonsTest, TheResultsButtonSizesTheResultsWindowForTheTest) {
    Window1& w = openWindow();
    w.bars = 4;
    w.beatsinbar = 4;
    // The button is disabled when the window opens, and click() does nothing on a disabled button.
    w.BevelButton3->setEnabled(true);
    w.BevelButton3->click();
    resultswin* results = resultswin::current();
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->size(), QSize(1010, 220));
    w.bars = 16;
    w.beatsinbar = 5;
    w.BevelButton3->click();
    // The second click resizes the window that is already open instead of making another, so the
    // size has to follow bars and beatsinbar at each click.
    EXPECT_EQ(resultswin::current(), results);
    EXPECT_EQ(results->size(), QSize(1250, 580));
    // The fixture's teardown closes only the help and About windows, so this one is closed here
    // and any pending deletion is carried out at once.
    results->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
