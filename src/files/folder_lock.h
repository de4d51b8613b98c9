#pragma once

#include <cstdint>
#include <string>

namespace brannoc {

// Keeps a folder for one program at a time: an exclusive lock on the file kLockFileName in it,
// held while this object lives (flock on Linux, LockFileEx on Windows). The system drops the lock
// when the process ends, however it ends, so a crashed program never leaves the folder locked; the
// file itself stays.
class FolderLock {
  public:
    static constexpr const char* kLockFileName = "brannoc.lock";

    // Tries to take the lock at once, without waiting. Fails with a Failure (Path/File access
    // error, naming the file and the reason) when the lock file can't be opened or created.
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Whether the lock was taken: false when another program holds the folder.
    bool Held() const noexcept { return held_; }
    const std::string& Path() const noexcept { return path_; }

  private:
    std::string path_;
    // The open lock file: a descriptor on Linux, a HANDLE on Windows.
    std::intptr_t handle_ = -1;
    bool held_ = false;
};

}  // namespace brannoc
