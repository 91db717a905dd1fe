#pragma once
// Text files found by bare name in the program's data folder
// (QStandardPaths::AppDataLocation).
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

// The data folder, created when missing.
QString dataFolder();
// The full path of a bare file name in the data folder.
QString dataFile(const QString& bareName);

// All lines of the file without their line ends; nullopt when it does not
// exist. Throws IOException when it exists but cannot be read.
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

// Writes the lines (each ended by "\n") to a temporary file and replaces
// the file only when all of it was written, so a failed save leaves the old
// file whole. Throws IOException on failure.
void writeLinesAtomically(const QString& path, const QStringList& lines);

}  // namespace platform
