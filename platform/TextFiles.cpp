#include "platform/TextFiles.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include "platform/Failure.h"

namespace platform {

QString dataFolder() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (dir.isEmpty()) dir = QDir::homePath() + QStringLiteral("/.beatlark");
    QDir().mkpath(dir);
    return dir;
}

QString dataFile(const QString& bareName) { return QDir(dataFolder()).filePath(bareName); }

std::optional<QStringList> readLines(const QString& path) {
    QFile f(path);
    if (!f.exists()) return std::nullopt;
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw IOException("cannot open " + path.toStdString() + ": " + f.errorString().toStdString());
    const QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw IOException("cannot read " + path.toStdString() + ": " + f.errorString().toStdString());
    QStringList lines = QString::fromUtf8(data).split(u'\n');
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    for (QString& l : lines)
        if (l.endsWith(u'\r')) l.chop(1);
    return lines;
}

void writeLinesAtomically(const QString& path, const QStringList& lines) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        throw IOException("cannot create " + path.toStdString() + ": " + f.errorString().toStdString());
    for (const QString& l : lines) {
        const QByteArray bytes = (l + u'\n').toUtf8();
        if (f.write(bytes) != bytes.size()) {
            f.cancelWriting();
            throw IOException("cannot write " + path.toStdString() + ": " + f.errorString().toStdString());
        }
    }
    // commit() misses a failure of the final flush of its buffer (a full
    // disk, a file size limit), and would then put a cut-off file in place.
    if (!f.flush()) {
        const std::string why = f.errorString().toStdString();
        f.cancelWriting();
        throw IOException("cannot write " + path.toStdString() + ": " + why);
    }
    if (!f.commit()) throw IOException("cannot save " + path.toStdString() + ": " + f.errorString().toStdString());
}

}  // namespace platform
