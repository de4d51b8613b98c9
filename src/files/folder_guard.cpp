#include "files/folder_guard.h"

#include <utility>

namespace brannoc {

namespace {

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

// The folder's text without the separators at its end: one key for "a/b/" and "a/b".
std::string FolderKey(std::string folder) {
    while (folder.size() > 1 && IsSeparator(folder.back())) {
        folder.pop_back();
    }
    return folder;
}

}  // namespace

void FolderGuard::SetDataFolder(std::string dataFolder) {
    dataFolder_ = FolderKey(std::move(dataFolder));
}

bool FolderGuard::AnyLinkOnTheWay(const std::string& folder) const {
    if (folder == dataFolder_) {
        return false;  // the player's to place
    }
    // The folders on the way: each parent of folder that still lies below the data folder.
    const bool below = !dataFolder_.empty() && folder.size() > dataFolder_.size() + 1 &&
                       folder.starts_with(dataFolder_) && IsSeparator(folder[dataFolder_.size()]);
    std::string path = folder;
    while (true) {
        if (look_(path).look == FolderLook::Link) {
            return true;
        }
        if (!below) {
            return false;
        }
        const std::size_t separator = path.find_last_of("/\\");
        if (separator == std::string::npos || separator <= dataFolder_.size()) {
            return false;
        }
        path.resize(separator);
    }
}

std::optional<FolderRefusal> FolderGuard::Refusal(const std::string& folder) const {
    const std::string key = FolderKey(folder);
    if (AnyLinkOnTheWay(key)) {
        return FolderRefusal::Link;
    }
    const auto known = identities_.find(key);
    if (known == identities_.end()) {
        return std::nullopt;
    }
    // Only the device: a folder deleted and made anew has another number, on the same device,
    // and lies in the data folder's tree all the same.
    const FolderSight sight = look_(key);
    if (sight.look == FolderLook::Folder && sight.identity.device != known->second.device) {
        return FolderRefusal::OtherDevice;
    }
    return std::nullopt;
}

void FolderGuard::Written(const std::string& folder) {
    const std::string key = FolderKey(folder);
    if (identities_.contains(key)) {
        return;
    }
    Remember(key);
}

void FolderGuard::Remember(const std::string& folder) {
    const std::string key = FolderKey(folder);
    const FolderSight sight = look_(key);
    if (sight.look == FolderLook::Folder) {
        identities_[key] = sight.identity;
    } else {
        identities_.erase(key);
    }
}

}  // namespace brannoc
