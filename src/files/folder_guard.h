#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "files/file_system.h"

namespace brannoc {

// Why a folder is refused.
enum class FolderRefusal {
    Link,         // the folder, or a folder on its way from the data folder, is a link
    OtherDevice,  // the folder now lies on another file system than when it was first written
};

// Keeps the records of a session in the folders they were meant for. A records folder is
// written only while neither it nor any folder between it and the data folder is a link (on
// Windows any reparse point: a link, a junction, a mounted volume), and while it lies on the
// file system (device, volume) it lay on when it was first written or opened: so a path below
// the data folder never leads out of the data folder's tree, by a link or by a file system
// mounted over one of its folders. A folder made anew in the place of one that was deleted, on
// the same file system, is still in the tree and is written. The data folder itself is the
// player's to place, a link or not.
class FolderGuard {
  public:
    using Look = std::function<FolderSight(const std::string& path)>;
    // look: how a path is seen (a test's stand-in may change what the system says).
    explicit FolderGuard(Look look = LookAtPath) : look_(std::move(look)) {}

    // Folders below this one are looked at up to it; without it only the folder itself.
    void SetDataFolder(std::string dataFolder);

    // Why the folder may not be written now; nothing when it may (a missing folder too: the
    // write itself fails then).
    std::optional<FolderRefusal> Refusal(const std::string& folder) const;
    // A write into the folder went through: its file system is the one from now on, unless
    // one was remembered already.
    void Written(const std::string& folder);
    // The folder's file system as it is now is the one from now on (a mage's folders as they
    // are opened).
    void Remember(const std::string& folder);

  private:
    bool AnyLinkOnTheWay(const std::string& folder) const;

    Look look_;
    std::string dataFolder_;
    std::map<std::string, FolderIdentity> identities_;
};

}  // namespace brannoc
