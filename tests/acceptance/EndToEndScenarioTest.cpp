// The whole program as a player uses it, on the real clock: a real window
// under a private X server, key presses through XTest, sound through a
// private PulseAudio null sink. The harness program does the playing and
// reports CHECK lines; this test starts it and reads them.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <csignal>
#include <unistd.h>

#ifndef BEATLARK_ACCEPTANCE_HARNESS
#define BEATLARK_ACCEPTANCE_HARNESS ""
#define BEATLARK_ACCEPTANCE_RUNNER ""
#endif

namespace {
struct HarnessRun {
    int exitCode = -1;
    bool finished = false;
    QString output;
    QStringList failures;
    int checks = 0;
};

HarnessRun runHarness(const QStringList& args, int timeoutMs) {
    HarnessRun r;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // Its own process group, so that on a timeout the runner, its X and
    // PulseAudio servers and the harness all end with it.
    p.setChildProcessModifier([] { ::setsid(); });
    p.start(QStringLiteral("bash"), QStringList{QStringLiteral(BEATLARK_ACCEPTANCE_RUNNER),
                                                QStringLiteral(BEATLARK_ACCEPTANCE_HARNESS)} + args);
    r.finished = p.waitForFinished(timeoutMs);
    if (!r.finished && p.processId() > 0) {
        const pid_t group = pid_t(p.processId());
        ::kill(-group, SIGTERM);
        if (!p.waitForFinished(3000)) ::kill(-group, SIGKILL);
        p.waitForFinished(3000);
    }
    r.exitCode = p.exitCode();
    r.output = QString::fromLocal8Bit(p.readAll());
    for (const QString& line : r.output.split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1String("CHECK "))) continue;
        ++r.checks;
        if (line.contains(QLatin1String(" FAIL"))) r.failures << line;
    }
    return r;
}

bool canRun() {
    return QFileInfo(QStringLiteral(BEATLARK_ACCEPTANCE_HARNESS)).isExecutable() &&
           !QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty();
}
}  // namespace

TEST(EndToEnd, TwoTestsResultsReplayAndRestartAsAPlayerDoesThem) {
    if (!canRun()) GTEST_SKIP() << "needs the harness, xvfb-run and Xvfb";
    const HarnessRun r = runHarness({QStringLiteral("scenario")}, 120'000);
    if (r.exitCode == 77) GTEST_SKIP() << "no X server could be had:\n" << r.output.toStdString();
    ASSERT_TRUE(r.finished) << "the scenario did not finish in time:\n" << r.output.toStdString();
    EXPECT_TRUE(r.failures.isEmpty()) << r.failures.join(QLatin1Char('\n')).toStdString()
                                      << "\n--- full output ---\n" << r.output.toStdString();
    EXPECT_GT(r.checks, 30) << r.output.toStdString();
    EXPECT_EQ(r.exitCode, 0) << r.output.toStdString();
}
