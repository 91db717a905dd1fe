// The whole program as a player uses it, on the real clock: a real window
// under a private X server, key presses through XTest, sound through a
// private PulseAudio null sink. The harness program does the playing and
// reports CHECK lines; this test starts it and reads them.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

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
    p.start(QStringLiteral("bash"), QStringList{QStringLiteral(BEATLARK_ACCEPTANCE_RUNNER),
                                                QStringLiteral(BEATLARK_ACCEPTANCE_HARNESS)} + args);
    r.finished = p.waitForFinished(timeoutMs);
    if (!r.finished) {
        p.kill();  // the runner's own trap stops its servers
        p.waitForFinished(5000);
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
