// The menu bar, the help window and the About window.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include "MainWindowFixture.h"
#include "options/EditCommands.h"
#include "options/HelpText.h"
#include "options/MenuBar.h"

namespace {

class MenuTest : public MainWindowFixture {};

// An empty shortcut and a null one differ: EditClear has "" because it is a command without a key,
// while nullptr marks a separator, whose caption and shortcut are not compared.
struct Entry {
    const char* name;
    const char* caption;
    const char* shortcut;  // in Qt's portable notation; nullptr for a separator
};

TEST_F(MenuTest, FileHelpAndEditStandLeftToRight) {
    Window1& w = openWindow();
    MainMenuBar* bar = MainMenuBar::get();
    EXPECT_EQ(w.findChild<MainMenuBar*>(), bar) << "the window shows the one menu bar";
    EXPECT_EQ(MainMenuBar::get(), bar);
    const QList<QAction*> titles = bar->actions();
    ASSERT_EQ(titles.size(), 3);
    EXPECT_EQ(titles[0]->text(), "&File");
    EXPECT_EQ(titles[1]->text(), "Help");
    // With no submenu attached, choosing this title triggers the action itself, which the Help
    // tests below rely on.
    EXPECT_EQ(titles[1]->menu(), nullptr) << "Help is a command of its own";
    EXPECT_EQ(titles[2]->text(), "&Edit");
    // item() finds top-level titles and menu entries alike by name, so the names are part of the
    // contract and renaming one breaks these lookups.
    EXPECT_EQ(bar->item("HelpMenu"), titles[1]);
    EXPECT_EQ(bar->item("FileMenu"), titles[0]);
}

TEST_F(MenuTest, TheEntriesCarryTheirCaptionsAndShortcuts) {
    MainMenuBar* bar = MainMenuBar::get();
    const Entry file[] = {{"FileQuit", "&Quit", "Ctrl+Q"}};
    const Entry edit[] = {
        {"EditUndo", "&Undo", "Ctrl+Z"},   {"EditSeparator1", "", nullptr},
        {"EditCut", "Cu&t", "Ctrl+X"},     {"EditCopy", "&Copy", "Ctrl+C"},
        {"EditPaste", "&Paste", "Ctrl+V"}, {"EditClear", "&Delete", ""},
        {"EditSeparator2", "", nullptr},   {"EditSelectAll", "Select &All", "Ctrl+A"},
    };
    auto check = [](QMenu* menu, const Entry* entries, int count) {
        const QList<QAction*> actions = menu->actions();
        // ASSERT_EQ returns only from the lambda. A wrong count therefore skips the loop, which
        // would otherwise index past one of the lists, and the other menu is still checked.
        ASSERT_EQ(actions.size(), count);
        for (int i = 0; i < count; ++i) {
            const Entry& e = entries[i];
            QAction* a = actions[i];
            EXPECT_EQ(a->objectName(), e.name);
            EXPECT_EQ(a->isSeparator(), e.shortcut == nullptr) << e.name;
            EXPECT_TRUE(a->isEnabled() && a->isVisible()) << e.name;
            if (!e.shortcut) continue;
            EXPECT_EQ(a->text(), e.caption) << e.name;
            EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(e.shortcut))) << e.name;
        }
    };
    check(bar->item("FileMenu")->menu(), file, 1);
    check(bar->item("EditMenu")->menu(), edit, 8);
    // Cmd in a shortcut text is read as Qt's Ctrl modifier, so both spellings give the same key
    // sequence. An empty text gives an empty sequence, as EditClear needs.
    EXPECT_EQ(MainMenuBar::shortcutFromText("Cmd+Q"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_TRUE(MainMenuBar::shortcutFromText("").isEmpty());
}

TEST_F(MenuTest, ChoosingHelpShowsOneAboutWindow) {
    openWindow();
    QAction* help = MainMenuBar::get()->item("HelpMenu");
    help->trigger();
    about* first = about::current();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    // The second choice must find the window from the first. The count below looks at the visible
    // top-level windows, so a second About window would show up even if current() still returned
    // the first.
    help->trigger();
    EXPECT_EQ(about::current(), first);
    int aboutWindows = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<about*>(top) && top->isVisible()) ++aboutWindows;
    EXPECT_EQ(aboutWindows, 1);
}

TEST_F(MenuTest, HelpAnswersTheMouseAndQuitItsShortcut) {
    Window1& w = openWindow();
    w.show();
    // By default Qt matches an action's shortcut only in the active window, so the main window is
    // made active before Ctrl+Q is sent.
    QApplication::setActiveWindow(&w);
    MainMenuBar* bar = MainMenuBar::get();
    QAction* help = bar->item("HelpMenu");
    // A title in the bar is not a widget of its own, so the click goes to the bar at the centre of
    // the area the action occupies.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(help).center());
    ASSERT_NE(about::current(), nullptr);
    about::current()->close();

    // The spy has to be connected before the key press, or the signal would be missed. It expects
    // exactly one, so a shortcut that fired twice would fail too.
    QSignalSpy quit(bar->item("FileQuit"), &QAction::triggered);
    QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quit.count(), 1);
    EXPECT_FALSE(w.isVisible()) << "quitting closes the main window, which ends the program";
}

TEST_F(MenuTest, HelpDoesNothingOnceItsWindowHasGone) {
    openWindow();
    // The menu bar can still be reached through get() after the window is destroyed, so its Help
    // action must cope without a window and leave About unopened.
    window.reset();
    MainMenuBar::get()->item("HelpMenu")->trigger();
    EXPECT_EQ(about::current(), nullptr);
}

TEST_F(MenuTest, TheEditCommandsWorkOnTheFocusedTextField) {
    QLineEdit field;
    field.setText("abc");
    using options::EditCommand;
    options::applyEditCommand(EditCommand::SelectAll, &field);
    EXPECT_EQ(field.selectedText(), "abc");
    // The cut also fills the clipboard, which the two pastes use.
    options::applyEditCommand(EditCommand::Cut, &field);
    EXPECT_EQ(field.text(), "");
    options::applyEditCommand(EditCommand::Paste, &field);
    options::applyEditCommand(EditCommand::Paste, &field);
    EXPECT_EQ(field.text(), "abcabc");
    // Undo takes back one paste, not both: "abcabc" returns to "abc".
    options::applyEditCommand(EditCommand::Undo, &field);
    EXPECT_EQ(field.text(), "abc");
    options::applyEditCommand(EditCommand::SelectAll, &field);
    options::applyEditCommand(EditCommand::Delete, &field);
    EXPECT_EQ(field.text(), "");

    QTextEdit readOnly;
    readOnly.setPlainText("kept");
    readOnly.setReadOnly(true);
    // Text is selected first so that Delete and Cut would have something to remove if the
    // read-only state did not hold them back.
    options::applyEditCommand(EditCommand::SelectAll, &readOnly);
    options::applyEditCommand(EditCommand::Delete, &readOnly);
    options::applyEditCommand(EditCommand::Cut, &readOnly);
    EXPECT_EQ(readOnly.toPlainText(), "kept");
    // Copy is still allowed on read-only text and replaces the "abc" on the clipboard. The field
    // was emptied above, so the paste leaves exactly "kept".
    options::applyEditCommand(EditCommand::Copy, &readOnly);
    options::applyEditCommand(EditCommand::Paste, &field);
    EXPECT_EQ(field.text(), "kept");

    options::applyEditCommand(EditCommand::Paste, nullptr);  // nothing focused: nothing happens
}

// ---- help and About windows ---------------------------------------------------------------

class InfoWindowTest : public MainWindowFixture {};

TEST_F(InfoWindowTest, TheHelpWindowIsResizableWithItsTextKeepingItsMargins) {
    helpwin* h = helpwin::get();
    EXPECT_TRUE(h->isVisible());
    EXPECT_EQ(h->windowTitle(), "Help");
    EXPECT_EQ(h->size(), QSize(658, 406));
    // Pending events are run so that the text area has its final geometry before it is measured.
    QTest::qWait(0);
    // The margins are 20 left and right, 10 above and 30 below: 658 - 40 = 618 and 406 - 40 = 366.
    // At 900 by 500 the same margins leave 860 by 460.
    EXPECT_EQ(h->TextArea1->geometry(), QRect(20, 10, 618, 366));
    h->resize(900, 500);
    QApplication::sendPostedEvents();
    EXPECT_EQ(h->TextArea1->geometry(), QRect(20, 10, 860, 460));
    EXPECT_TRUE(h->TextArea1->isReadOnly());
    EXPECT_EQ(h->TextArea1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(h->maximumSize(), QSize(32000, 32000));
    EXPECT_EQ(helpwin::get(), h);
}

TEST_F(InfoWindowTest, TheHelpTextFollowsItsFixedStructure) {
    const QString text = options::helpText();
    // Lines are separated by a carriage return, not a line feed. The text does not end with one,
    // so 36 lines mean 35 separators.
    const QStringList lines = text.split(QChar(13));
    EXPECT_EQ(lines.size(), 36);
    EXPECT_EQ(lines[0], "HOW TO PLAY");
    EXPECT_EQ(lines[1], "");
    EXPECT_FALSE(text.endsWith(QChar(13)));
    EXPECT_EQ(text.count("Beatlark"), 1);
    // The headings, in their order.
    const char* headings[] = {"****", "There are two modes you can use:", "1. LISTEN AND PLAY. ",
                              "2. CONTINUOUS PLAY", "WHAT YOUR ACCURACY SCORE MEANS"};
    qsizetype at = 0;
    for (const char* heading : headings) {
        // Each search starts at the previous heading and must land after it, which enforces the
        // order. A missing heading gives -1 and fails; the next search then starts from the last
        // line, so later headings can fail along with it.
        const qsizetype found = lines.indexOf(QString::fromLatin1(heading), at);
        EXPECT_GT(found, at) << heading;
        at = found;
    }
    // The first section names MIDI and the line to skip to, before the Beatlark mention.
    EXPECT_LT(text.indexOf("****"), text.indexOf("****", text.indexOf("****") + 1));
    // The echo plays the struck note on every platform.
    EXPECT_TRUE(text.contains("plays the note that you struck"));
    EXPECT_FALSE(text.contains("Windows") || text.contains("mac"));
    // The text stays within ASCII.
    for (QChar c : text) EXPECT_LT(c.unicode(), 128);
}

TEST_F(InfoWindowTest, TheAboutWindowShowsNameVersionDeveloperAndUpdateAddress) {
    about* a = about::get();
    EXPECT_EQ(a->windowTitle(), "About Beatlark");
    EXPECT_EQ(a->size(), QSize(408, 234));
    EXPECT_EQ(a->minimumSize(), a->maximumSize());
    const QStringList lines = about::labelText().split(QChar(13));
    ASSERT_EQ(lines.size(), 5);
    // The two literals are joined at compile time, so BEATLARK_VERSION has to be defined as a
    // string literal.
    EXPECT_EQ(lines[0], "Beatlark version " BEATLARK_VERSION);
    EXPECT_EQ(lines[1], "");
    EXPECT_TRUE(lines[2].contains(BEATLARK_DEVELOPER));
    EXPECT_EQ(lines[4], BEATLARK_UPDATE_URL);
    EXPECT_EQ(a->Label1->geometry(), QRect(52, 30, 309, 112));
    EXPECT_EQ(a->PushButton1->geometry(), QRect(164, 173, 80, 20));
    EXPECT_EQ(a->PushButton1->text(), "Help");
}

TEST_F(InfoWindowTest, AboutsHelpButtonShowsTheOneHelpWindowAndClosesAbout) {
    helpwin* h = helpwin::get();
    // About closes itself on the click and the open help window is reused. current() is already
    // null when click() returns.
    about::get()->PushButton1->click();
    EXPECT_EQ(about::current(), nullptr);
    EXPECT_EQ(helpwin::current(), h);
    // Again, with no help window open: one is made.
    h->close();
    EXPECT_EQ(helpwin::current(), nullptr);
    about* a = about::get();
    // Return reaches the same handler through the dialog's default button. About closes in the
    // process, so its pointer is not used again.
    QTest::keyClick(a, Qt::Key_Return);  // the default button
    EXPECT_EQ(about::current(), nullptr);
    ASSERT_NE(helpwin::current(), nullptr);
    EXPECT_TRUE(helpwin::current()->isVisible());
}

TEST_F(InfoWindowTest, AClosedWindowIsMadeAfreshOnTheNextRequest) {
    about* a = about::get();
    a->close();
    EXPECT_EQ(about::current(), nullptr);
    about* b = about::get();
    // The two pointers are not compared, because a new window may be given the address of a
    // deleted one.
    EXPECT_TRUE(b->isVisible());
}

}  // namespace
