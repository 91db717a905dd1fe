// Shows the options window in a real window for a person to look at. It is
// disabled in ordinary runs; run it under a display with
//   BEATLARK_SHOT=/tmp/options.png test_options --gtest_also_run_disabled_tests
//     --gtest_filter='*OnScreen*'
// It keeps the window up for BEATLARK_SHOW_SECONDS (default 3) and saves
// the window's own drawing to BEATLARK_SHOT.
#include <QApplication>
#include <QElapsedTimer>
#include <QDebug>
#include <QThread>

#include "OptionsFixture.h"
#include "app/Module1.h"
#include "resources/Resources.h"

namespace {

using OnScreenTest = OptionsFixture;

TEST_F(OnScreenTest, DISABLED_OptionsWindowOverTheMainWindow) {
    res::installFonts();
    midiDevices.addInput("USB Keyboard");
    midiDevices.addInput("Second Keyboard");
    Window1& w = openWindow();
    w.show();
    if (qEnvironmentVariableIsSet("BEATLARK_MIDI_LOOK")) {
        Module1::midiinput = true;
        w.listenplay = false;
    }
    w.BevelButton2_Action();  // the options button
    ASSERT_TRUE(optionwin::exists());
    optionwin& o = options();
    const int seconds = qEnvironmentVariableIntValue("BEATLARK_SHOW_SECONDS");
    QElapsedTimer shown;
    shown.start();
    while (shown.elapsed() < 1000 * (seconds > 0 ? seconds : 3)) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    qInfo() << "main" << w.geometry() << w.frameGeometry() << "options" << o.geometry() << o.frameGeometry();
    const QString shot = qEnvironmentVariable("BEATLARK_SHOT");
    if (!shot.isEmpty()) EXPECT_TRUE(o.grab().save(shot));
}

}  // namespace
