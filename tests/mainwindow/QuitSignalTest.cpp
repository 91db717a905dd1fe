// The real program ends on SIGTERM and SIGINT as it does when its window is
// closed, also when its sound comes through SDL (which takes those signals
// for itself unless told not to).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>

#ifndef BEATLARK_PROGRAM
#define BEATLARK_PROGRAM ""
#endif

namespace {

// True once one of the program's threads is SDL's audio thread.
bool sdlAudioRuns(qint64 pid) {
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("SDLAudio")) return true;
    }
    return false;
}

class QuitSignal : public ::testing::TestWithParam<int> {};

TEST_P(QuitSignal, EndsTheProgramWhenSoundGoesThroughSdl) {
    const QString program = QStringLiteral(BEATLARK_PROGRAM);
    if (!QFileInfo(program).isExecutable()) GTEST_SKIP() << "the program was not built";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // No sound server and no ALSA device, so SDL (on its dummy driver,
    // which needs no hardware) is the only output that opens.
    QFile alsaConfig(home.filePath(QStringLiteral("asound.conf")));
    ASSERT_TRUE(alsaConfig.open(QIODevice::WriteOnly));
    alsaConfig.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + home.filePath(QStringLiteral("none")));
    env.insert(QStringLiteral("ALSA_CONFIG_PATH"), alsaConfig.fileName());
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));

    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, {});
    ASSERT_TRUE(p.waitForStarted(5000));
    bool sdl = false;
    for (int i = 0; i < 600 && !sdl && p.state() == QProcess::Running; ++i) {
        QThread::msleep(50);
        sdl = sdlAudioRuns(p.processId());
    }
    if (!sdl) {
        p.kill();
        p.waitForFinished(3000);
        GTEST_SKIP() << "SDL's audio did not start here: "
                     << QString::fromLocal8Bit(p.readAll()).toStdString();
    }

    ::kill(pid_t(p.processId()), GetParam());
    const bool ended = p.waitForFinished(30000);
    if (!ended) {
        p.kill();
        p.waitForFinished(3000);
    }
    ASSERT_TRUE(ended) << "still running 30 s after signal " << GetParam();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << QString::fromLocal8Bit(p.readAll()).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignal, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) { return info.param == SIGTERM ? "Term" : "Int"; });

}  // namespace
