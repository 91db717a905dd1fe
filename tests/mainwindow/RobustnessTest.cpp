// The main window stays usable when its surroundings misbehave.
#include <QDir>
#include <QKeyEvent>
#include <QTest>

#include "platform/Failure.h"
#include "resources/Resources.h"
#include "support/AppFixture.h"

// Puts the main window in two awkward situations, a data file that cannot be opened and modifier
// keys pressed alone, and checks that it keeps its idle state and still takes real key presses.
class Robustness : public AppFixture {};

TEST_F(Robustness, AnUnreadableDataFileEndsTheOpeningButNotTheProgram) {
    ASSERT_TRUE(QDir().mkpath(dataFilePath()));  // a folder where the file should be
    std::string reported;
    platform::setFailureReporter([&](const std::string& where, const std::string& what) { reported = where + ": " + what; });
    Window1& w = openWindow();
    // The reporter writes to a local string by reference, so it is taken out before that string
    // goes out of scope.
    platform::setFailureReporter(nullptr);
    QDir(dataFilePath()).removeRecursively();
    EXPECT_NE(reported.find("main window open"), std::string::npos) << reported;
    EXPECT_EQ(Window1::instance(), &w);
    EXPECT_EQ(Module1::totaltests, 0);
    EXPECT_FALSE(w.Timer1.Enabled());  // the idle state set before the load holds
    EXPECT_EQ(w.BevelButton1->Icon(), res::go());
}

TEST_F(Robustness, ModifierKeysAloneAreNoTaps) {
    Window1& w = openWindow();
    int keys = 0;
    w.TextField1->KeyDown = [&](const QString&, std::int64_t) { ++keys; return true; };
    for (Qt::Key k : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_Meta}) QTest::keyPress(w.TextField1, k);
    EXPECT_EQ(keys, 0);
    // Shift together with A counts exactly once: the modifier adds no tap of its own and does not
    // suppress the letter's.
    QTest::keyClick(w.TextField1, Qt::Key_A, Qt::ShiftModifier);
    EXPECT_EQ(keys, 1);
}
