#include "platform/TextFiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Failure.h"

namespace platform {

namespace {

std::string failed(const char* what, const QString& path, const std::string& why) {
    return std::string(what) + " " + path.toStdString() + ": " + why;
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// At most `limit` + 1 bytes, so that a file over the limit shows as one.
QByteArray readUpTo(int fd, qint64 limit, const QString& path) {
    QByteArray data;
    char buffer[16 * 1024];
    while (data.size() <= limit) {
        const ssize_t got = fileSystemCalls().read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw IOException(failed("cannot read", path, std::strerror(errno)));
        }
        if (got == 0) break;
        data.append(buffer, qsizetype(got));
    }
    return data;
}

std::string tooLarge(const QString& path) {
    return path.toStdString() + " is larger than " + std::to_string(kMaxTextFileBytes / 1024) +
           " KiB and cannot be this program's file";
}

}  // namespace

FileSystemCalls& fileSystemCalls() {
    static FileSystemCalls calls{::read, ::fdatasync};
    return calls;
}

QString dataFolder() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (dir.isEmpty()) dir = QDir::homePath() + QStringLiteral("/.beatlark");
    QDir().mkpath(dir);
    return dir;
}

QString dataFile(const QString& bareName) { return QDir(dataFolder()).filePath(bareName); }

std::optional<QStringList> readLines(const QString& path) {
    // Opening without waiting: a pipe in the file's place must not hold up
    // the program until something writes to it.
    const FileDescriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) return std::nullopt;
        throw IOException(failed("cannot open", path, std::strerror(errno)));
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) throw IOException(failed("cannot read", path, std::strerror(errno)));
    if (!S_ISREG(st.st_mode)) throw IOException(path.toStdString() + " is not a regular file");
    if (st.st_size > kMaxTextFileBytes) throw IOException(tooLarge(path));
    const QByteArray data = readUpTo(fd.get(), kMaxTextFileBytes, path);
    if (data.size() > kMaxTextFileBytes) throw IOException(tooLarge(path));
    QStringList lines = QString::fromUtf8(data).split(u'\n');
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    for (QString& l : lines)
        if (l.endsWith(u'\r')) l.chop(1);
    return lines;
}

void removeSaveLeftovers(const QString& path) {
    const QFileInfo target(path);
    const QRegularExpression own(QStringLiteral("^%1\\.[A-Za-z0-9]{6}$")
                                     .arg(QRegularExpression::escape(target.fileName())));
    const QDir folder = target.absoluteDir();
    const QStringList candidates = folder.entryList({target.fileName() + QStringLiteral(".??????")},
                                                    QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString& name : candidates)
        if (own.match(name).hasMatch()) QFile::remove(folder.filePath(name));
}

void writeLinesAtomically(const QString& path, const QStringList& lines) {
    removeSaveLeftovers(path);
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        throw IOException(failed("cannot create", path, f.errorString().toStdString()));
    for (const QString& l : lines) {
        const QByteArray bytes = (l + u'\n').toUtf8();
        if (f.write(bytes) != bytes.size()) {
            f.cancelWriting();
            throw IOException(failed("cannot write", path, f.errorString().toStdString()));
        }
    }
    // commit() misses a failure of the final flush of its buffer (a full
    // disk, a file size limit), and would then put a cut-off file in place.
    if (!f.flush()) {
        const std::string why = f.errorString().toStdString();
        f.cancelWriting();
        throw IOException(failed("cannot write", path, why));
    }
    // commit() also ignores a failure to bring the file to the disk; the
    // data may then never reach it, so the old file must stay. A file
    // system that cannot sync at all is no failure.
    if (fileSystemCalls().datasync(int(f.handle())) != 0 && errno != EINVAL && errno != ENOTSUP) {
        const std::string why = std::strerror(errno);
        f.cancelWriting();
        throw IOException(failed("cannot write", path, why));
    }
    if (!f.commit()) throw IOException(failed("cannot save", path, f.errorString().toStdString()));
}

}  // namespace platform
