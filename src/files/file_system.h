#pragma once

#include <cstdint>
#include <string>
#include <system_error>

namespace brannoc {

// The two file system calls the standard library lacks: a look at a path that never follows a
// link and tells a folder's identity, and a rename that never replaces.

// Which folder a path names: the device (volume) and the file number on it, the same for as
// long as the folder lives, whatever it is renamed to.
struct FolderIdentity {
    std::uint64_t device = 0;
    std::uint64_t index = 0;
    friend bool operator==(const FolderIdentity&, const FolderIdentity&) = default;
};

// What stands at a path, seen without following a link.
enum class FolderLook {
    Missing,  // nothing, or a path through something that is not a folder
    Folder,   // a folder of its own
    Link,     // a symbolic link (on Windows any reparse point: a link or a junction)
    Other,    // a file or anything else
};

struct FolderSight {
    FolderLook look = FolderLook::Missing;
    FolderIdentity identity;  // for a folder only
};

// Looks at the path (a trailing separator allowed) without following a link at its end
// (lstat on POSIX; the attributes and GetFileInformationByHandle on Windows). Never fails: what
// can't be seen counts as missing.
FolderSight LookAtPath(const std::string& path) noexcept;

// Renames the file from to to, unless a file or folder of that name is there: then nothing
// changes and the error is std::errc::file_exists. Any other failure is the system's error.
std::error_code RenameWithoutReplacing(const std::string& from, const std::string& to) noexcept;

}  // namespace brannoc
