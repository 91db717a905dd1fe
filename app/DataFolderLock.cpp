#include "app/DataFolderLock.h"

#include <QFileInfo>

#include "platform/TextFiles.h"

namespace beatlark {

DataFolderClaim claimDataFolder() {
    DataFolderClaim claim;
    const QString path = platform::dataFile(QStringLiteral("beatlark.lock"));
    auto lock = std::make_unique<QLockFile>(path);
    // The lock is held for the whole run, so its age says nothing; a lock is
    // stale only when the process that took it has ended.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        claim.lock = std::move(lock);
        platform::removeSaveLeftovers(platform::dataFile(QStringLiteral("mydata.txt")));
    } else if (lock->error() == QLockFile::LockFailedError) {
        // In a folder that allows no change a lock left by a crash cannot be
        // removed, and no copy can save there either, so two copies lose
        // nothing.
        claim.runningElsewhere = QFileInfo(QFileInfo(path).absolutePath()).isWritable();
    }
    return claim;
}

}  // namespace beatlark
