#pragma once
// One copy of the program at a time on the data folder. Every copy keeps
// its own totals and each save replaces the data file whole, so a second
// copy would lose the tests of the first.
#include <QLockFile>
#include <memory>

namespace beatlark {

// What a second start tells the player before it ends.
inline constexpr char kAlreadyRunningText[] = "Beatlark is already running.";

struct DataFolderClaim {
    // Held while it lives; empty when the lock could not be taken.
    std::unique_ptr<QLockFile> lock;
    // Another copy of the program that is still running holds the lock.
    bool runningElsewhere = false;
};

// Takes the lock file in the data folder, then removes what a save that a
// kill cut short left there. A lock left by a copy that ended without
// releasing it (a crash, a kill) is taken over. When the folder allows no
// change (it is read-only), no save can happen there, and the program runs
// without the lock.
DataFolderClaim claimDataFolder();

}  // namespace beatlark
