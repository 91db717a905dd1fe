#include "app/DataFolderLock.h"

#include "platform/TextFiles.h"

namespace beatlark {

DataFolderClaim claimDataFolder() {
    DataFolderClaim claim;
    auto lock = std::make_unique<QLockFile>(platform::dataFile(QStringLiteral("beatlark.lock")));
    // The lock is held for the whole run, so its age says nothing; a lock is
    // stale only when the process that took it has ended.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        claim.lock = std::move(lock);
        platform::removeSaveLeftovers(platform::dataFile(QStringLiteral("mydata.txt")));
    } else {
        claim.runningElsewhere = lock->error() == QLockFile::LockFailedError;
    }
    return claim;
}

}  // namespace beatlark
