// One copy of the program at a time on the data folder. The real program
// runs here headless on this test program's own temporary data folder.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <csignal>

#include "app/DataFolderLock.h"
#include "platform/TextFiles.h"
#include "support/WaitUntil.h"

#ifndef BEATLARK_PROGRAM
#define BEATLARK_PROGRAM ""
#endif

namespace {

// The program's own data folder while it lives (tests otherwise use a
// folder of their own name inside the temporary data home).
class AsTheProgram {
public:
    AsTheProgram() : saved_(QCoreApplication::applicationName()) {
        QCoreApplication::setApplicationName(QStringLiteral("Beatlark"));
    }
    ~AsTheProgram() { QCoreApplication::setApplicationName(saved_); }

private:
    QString saved_;
};

QString lockPath() { return platform::dataFile(QStringLiteral("beatlark.lock")); }

// The process id written in the lock file.
qint64 lockHolder() {
    QFile f(lockPath());
    return f.open(QIODevice::ReadOnly) ? f.readLine().trimmed().toLongLong() : -1;
}

void start(QProcess& p) {
    p.setProgram(QStringLiteral(BEATLARK_PROGRAM));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start();
    ASSERT_TRUE(p.waitForStarted(10'000));
}

void killNow(QProcess& p) {
    if (p.state() == QProcess::NotRunning) return;
    ::kill(pid_t(p.processId()), SIGKILL);
    p.waitForFinished(10'000);
}

}  // namespace

TEST(DataFolderLock, IsHeldByOneClaimAtATimeAndFreeAgainOnceReleased) {
    AsTheProgram program;
    auto first = beatlark::claimDataFolder();
    ASSERT_NE(first.lock, nullptr);
    EXPECT_FALSE(first.runningElsewhere);
    EXPECT_EQ(lockHolder(), QCoreApplication::applicationPid());

    const auto second = beatlark::claimDataFolder();
    EXPECT_EQ(second.lock, nullptr);
    EXPECT_TRUE(second.runningElsewhere);

    first.lock.reset();
    EXPECT_FALSE(QFile::exists(lockPath()));
    EXPECT_NE(beatlark::claimDataFolder().lock, nullptr);
}

TEST(DataFolderLock, TheStartRemovesWhatASaveCutShortLeftAndNothingElse) {
    AsTheProgram program;
    const QString leftover = platform::dataFile(QStringLiteral("mydata.txt.KzQwPa"));
    const QString data = platform::dataFile(QStringLiteral("mydata.txt"));
    for (const QString& p : {leftover, data}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x\n");
    }
    const auto claim = beatlark::claimDataFolder();
    ASSERT_NE(claim.lock, nullptr);
    EXPECT_FALSE(QFile::exists(leftover));
    EXPECT_TRUE(QFile::exists(data));
    QFile::remove(data);
}

// The real program: a second start says the program is already running
// and opens no window of its own; once the first has been killed, its lock
// is taken over.
TEST(DataFolderLock, ASecondCopyIsRefusedAndTheLockOfAKilledCopyIsTakenOver) {
    if (!QFile::exists(QStringLiteral(BEATLARK_PROGRAM))) GTEST_SKIP() << "no program built";
    AsTheProgram program;
    QProcess first;
    start(first);
    ASSERT_TRUE(waitUntil([&] { return lockHolder() == first.processId(); }, 30'000))
        << "the program took no lock: " << first.readAllStandardError().toStdString();

    QProcess second;
    start(second);
    QByteArray said;
    const bool refused = waitUntil(
        [&] {
            said += second.readAllStandardError();
            second.waitForReadyRead(20);
            return said.contains("Beatlark is already running.");
        },
        30'000);
    killNow(second);  // it waits for its message to be closed
    EXPECT_TRUE(refused) << said.toStdString();
    EXPECT_EQ(lockHolder(), first.processId());
    EXPECT_TRUE(beatlark::claimDataFolder().runningElsewhere);

    killNow(first);
    ASSERT_TRUE(QFile::exists(lockPath()));  // a kill leaves the lock behind
    const auto after = beatlark::claimDataFolder();
    ASSERT_NE(after.lock, nullptr);
    EXPECT_EQ(lockHolder(), QCoreApplication::applicationPid());
}
