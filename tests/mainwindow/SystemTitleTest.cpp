// The main window's title as the window system sees it. Headless runs have
// no window system, so the test program runs this test again in a real
// window under a private X server.
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "support/AppFixture.h"

#if defined(BEATLARK_HAVE_XCB)
#include <QtGui/qguiapplication_platform.h>
#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#include <cstdlib>
#include <cstring>
// Reads the main window's title properties straight from the X server. When the test does not run
// on the xcb platform, it starts its own executable under xvfb-run, filtered to this one test, and
// judges that child by its exit code and output. The child runs on xcb, so it passes over that
// branch, shows the window and compares the properties. Without this define the test is skipped.
#define ON_X11 1
#endif
#endif

namespace {

#if defined(ON_X11)
// The property's value as text, or "(none)" when the window has no such property.
std::string property(xcb_connection_t* c, xcb_window_t w, const char* name) {
    // The 0 asks the server to create the atom if the name is unknown. The reply belongs to the
    // caller, hence the free.
    auto* a = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = a ? a->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(a);
    // The length counts 32-bit units, so 1024 allows up to 4096 bytes. A property the window lacks
    // comes back with type none, which keeps "(none)" apart from a property that exists but is
    // empty.
    auto* r = xcb_get_property_reply(c, xcb_get_property(c, 0, w, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
    std::string value = "(none)";
    if (r && r->type != XCB_ATOM_NONE)
        value.assign(static_cast<const char*>(xcb_get_property_value(r)), std::size_t(xcb_get_property_value_length(r)));
    std::free(r);
    return value;
}
#endif

using SystemTitleTest = AppFixture;

TEST_F(SystemTitleTest, TheMainWindowShowsNoTitleInTheWindowSystem) {
#if !defined(ON_X11)
    GTEST_SKIP() << "built without X11 support";
#else
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        // The child run below carries this variable, so a child that still lacks xcb fails here
        // and does not start another child of its own.
        ASSERT_FALSE(qEnvironmentVariableIsSet("BEATLARK_TITLE_ON_X")) << "no X connection under xvfb-run";
        if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty()) GTEST_SKIP() << "needs xvfb-run";
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        QProcess self;
        self.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("BEATLARK_TITLE_ON_X"), QStringLiteral("1"));
        self.setProcessEnvironment(env);
        self.start(QStringLiteral("xvfb-run"),
                   {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1280x800x24 -nolisten tcp"),
                    QCoreApplication::applicationFilePath(),
                    QStringLiteral("--gtest_filter=%1.%2").arg(QLatin1String(info->test_suite_name()),
                                                                QLatin1String(info->name()))});
        ASSERT_TRUE(self.waitForFinished(60000));
        const QString out = QString::fromLocal8Bit(self.readAll());
        EXPECT_EQ(self.exitCode(), 0) << out.toStdString();
        // A skipped test, or a filter that matches nothing, also exits with 0, so the output must
        // show that one test really passed.
        EXPECT_TRUE(out.contains(QLatin1String("[  PASSED  ] 1 test"))) << out.toStdString();
        return;
    }
    Window1& w = openWindow();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr);
    xcb_connection_t* c = x11->connection();
    const auto id = xcb_window_t(w.winId());
    EXPECT_TRUE(w.windowTitle().isEmpty());
    // The property must exist and be empty; a window without it would give "(none)" and fail.
    EXPECT_EQ(property(c, id, "_NET_WM_NAME"), "");
    EXPECT_EQ(property(c, id, "WM_NAME"), "");
    // A title set again, empty, stays empty in the window system as well.
    w.setWindowTitle(QString());
    // A real title goes in between, so that the last call has something to clear.
    w.setWindowTitle(QStringLiteral("x"));
    w.setWindowTitle(QString());
    EXPECT_EQ(property(c, id, "_NET_WM_NAME"), "");
    EXPECT_EQ(property(c, id, "WM_NAME"), "");
#endif
}

}  // namespace
