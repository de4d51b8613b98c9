#include "files/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "text/failure.h"

namespace brannoc {

FolderLock::FolderLock(const std::string& folder) {
    path_ = folder;
    if (!path_.empty() && path_.back() != '/') {
        path_ += '/';
    }
    path_ += kLockFileName;
    const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        throw Failure(FailureCode::PathFileAccess,
                      "Path/File access error: " + path_ + " (" + std::strerror(errno) + ")");
    }
    // flock, not fcntl: an fcntl lock would be dropped when any descriptor of the file closes.
    handle_ = fd;
    held_ = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

FolderLock::~FolderLock() {
    // Closing the descriptor releases the lock.
    ::close(static_cast<int>(handle_));
}

}  // namespace brannoc
