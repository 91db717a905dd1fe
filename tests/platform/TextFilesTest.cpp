// Text files: what a read accepts, and how a save stays whole.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <sys/stat.h>

#include "platform/Failure.h"
#include "platform/TextFiles.h"
#include "support/FileFaults.h"

using platform::IOException;

namespace {

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

class TextFiles : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name = QStringLiteral("mydata.txt")) const { return dir.filePath(name); }
};

}  // namespace

TEST_F(TextFiles, AFileThatIsNotThereReadsAsNoneAndASmallOneLineByLine) {
    EXPECT_FALSE(platform::readLines(path()).has_value());
    ASSERT_TRUE(QFile::link(path(QStringLiteral("gone")), path(QStringLiteral("dangling"))));
    EXPECT_FALSE(platform::readLines(path(QStringLiteral("dangling"))).has_value());
    writeBytes(path(), "one\r\ntwo\n\nfour");
    EXPECT_EQ(platform::readLines(path()), (QStringList{"one", "two", "", "four"}));
    // Up to the limit a file is read whole.
    writeBytes(path(), QByteArray(platform::kMaxTextFileBytes - 1, 'A') + '\n');
    const auto atLimit = platform::readLines(path());
    ASSERT_TRUE(atLimit.has_value());
    EXPECT_EQ(atLimit->value(0).size(), platform::kMaxTextFileBytes - 1);
}

// Each of these is in the data file's place; none is a file the program
// wrote, so each is a file that cannot be read: the read fails at once,
// without waiting for a writer and without reading more than the limit.
TEST_F(TextFiles, WhatIsNoSmallRegularFileCannotBeRead) {
    struct Case { const char* name; std::function<void(const QString&)> make; };
    const Case cases[] = {
        {"a folder", [](const QString& p) { ASSERT_TRUE(QDir().mkpath(p)); }},
        {"a pipe", [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); }},
        {"a device", [](const QString& p) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), p)); }},
        {"one byte over the limit",
         [](const QString& p) { writeBytes(p, QByteArray(platform::kMaxTextFileBytes + 1, 'A')); }},
        {"100 MB", [](const QString& p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             ASSERT_TRUE(f.resize(100LL << 20));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QString::fromLatin1(c.name));
        c.make(file);
        PipeWatchdog watchdog(file);
        EXPECT_THROW(platform::readLines(file), IOException);
        EXPECT_FALSE(watchdog.waited());
    }
}

TEST_F(TextFiles, AReadErrorIsAFailureNotAnEmptyFile) {
    writeBytes(path(), "5\n100\n");
    FileFault eio(FileFault::Read, EIO);
    try {
        platform::readLines(path());
        FAIL() << "read as if whole";
    } catch (const IOException& e) {
        EXPECT_NE(std::string(e.what()).find("Input/output error"), std::string::npos) << e.what();
    }
}

TEST_F(TextFiles, ASaveWhoseDataCannotReachTheDiskKeepsTheOldFile) {
    platform::writeLinesAtomically(path(), {"old"});
    for (int error : {EIO, ENOSPC, EDQUOT}) {
        SCOPED_TRACE(error);
        FileFault sync(FileFault::Sync, error);
        EXPECT_THROW(platform::writeLinesAtomically(path(), {"new"}), IOException);
        EXPECT_EQ(bytesOf(path()), "old\n");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"mydata.txt"});
    }
    // A file system that cannot sync at all still saves.
    FileFault unsupported(FileFault::Sync, EINVAL);
    platform::writeLinesAtomically(path(), {"new"});
    EXPECT_EQ(bytesOf(path()), "new\n");
}

TEST_F(TextFiles, ASaveRemovesTheTemporaryFilesOfSavesThatNeverFinishedAndNothingElse) {
    const QStringList leftovers = {"mydata.txt.AbCdEf", "mydata.txt.x1Y2z3"};
    const QStringList others = {"mydata.txt.bak", "mydata.txt.AbCdEfG", "other.txt.AbCdEf", "mydata.txtAbCdEf",
                                ".mydata.txt.QwErTy"};
    for (const QString& name : leftovers + others) writeBytes(path(name), "x\n");
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("mydata.txt.Folder"))));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("other.txt.AbCdEf")), path(QStringLiteral("mydata.txt.LinkTo"))));

    platform::writeLinesAtomically(path(), {"saved"});

    QStringList expected = others + QStringList{"mydata.txt", "mydata.txt.Folder", "mydata.txt.LinkTo"};
    expected.sort();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              expected);
}

// A save's temporary file is Qt's, named after the file as a template
// ("mydata.txt.XXXXXX"); one that a kill left behind goes with the next save.
TEST_F(TextFiles, ATemporaryFileNamedAsQtNamesThemGoesWithTheNextSave) {
    QTemporaryFile leftover(path());
    leftover.setAutoRemove(false);
    ASSERT_TRUE(leftover.open());
    leftover.write("new\n");
    leftover.close();
    ASSERT_TRUE(QFile::exists(leftover.fileName()));
    platform::writeLinesAtomically(path(), {"saved"});
    EXPECT_FALSE(QFile::exists(leftover.fileName())) << leftover.fileName().toStdString();
    EXPECT_EQ(bytesOf(path()), "saved\n");
}
