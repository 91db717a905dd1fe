#pragma once
// Text files found by bare name in the program's data folder
// (QStandardPaths::AppDataLocation).
#include <QString>
#include <QStringList>
#include <optional>
#include <sys/types.h>

namespace platform {

// The data folder, created when missing.
QString dataFolder();
// The full path of a bare file name in the data folder.
QString dataFile(const QString& bareName);

// The most a text file may hold. The program's own files are far smaller;
// anything larger is not one of them.
inline constexpr qint64 kMaxTextFileBytes = 64 * 1024;

// All lines of the file without their line ends; nullopt when it does not
// exist. Throws IOException when it exists but cannot be read: it is no
// regular file (a folder, a pipe, a device), it is larger than
// kMaxTextFileBytes, or opening or reading it fails. Never waits for a
// writer.
std::optional<QStringList> readLines(const QString& path);

// Reads a file line by line; past the end every line reads empty.
class LineReader {
public:
    explicit LineReader(QStringList lines) : lines_(std::move(lines)) {}
    QString ReadLine() { return next_ < lines_.size() ? lines_[next_++] : QString(); }

private:
    QStringList lines_;
    qsizetype next_ = 0;
};

// Writes the lines (each ended by "\n") to a temporary file, brings it to
// the disk, and replaces the file only when all of it was written, so a
// failed save leaves the old file whole. Temporary files that an earlier
// save left behind (the program was killed half-way) are removed first.
// Throws IOException on failure.
void writeLinesAtomically(const QString& path, const QStringList& lines);

// Removes what a save of `path` that never finished left in its folder: the
// temporary files named after it, "<name>.XXXXXX" (six letters or digits).
void removeSaveLeftovers(const QString& path);

// The system calls under the text files. Tests replace them to play a disk
// that fails; each sets errno as the real call does.
struct FileSystemCalls {
    ssize_t (*read)(int fd, void* buffer, size_t bytes);
    int (*datasync)(int fd);
};
FileSystemCalls& fileSystemCalls();

}  // namespace platform
