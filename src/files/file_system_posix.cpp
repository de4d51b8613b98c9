#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "files/file_system.h"

namespace brannoc {

namespace {

std::string WithoutTrailingSeparators(const std::string& path) {
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/') {
        trimmed.pop_back();
    }
    return trimmed;
}

std::error_code SystemError(int error) {
    return {error, std::generic_category()};
}

// A file system without hard links (FAT, some network shares): the name is taken by creating
// it exclusively, then the complete file is renamed over the empty one.
std::error_code ReserveAndRename(const std::string& from, const std::string& to) {
    const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return SystemError(errno);
    }
    ::close(fd);
    if (::rename(from.c_str(), to.c_str()) != 0) {
        const int error = errno;
        ::unlink(to.c_str());
        return SystemError(error);
    }
    return {};
}

bool NoHardLinksHere(int error) {
    return error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == EMLINK ||
           error == ENOSYS;
}

}  // namespace

FolderSight LookAtPath(const std::string& path) noexcept {
    struct stat status {};
    if (::lstat(WithoutTrailingSeparators(path).c_str(), &status) != 0) {
        return {};
    }
    if (S_ISLNK(status.st_mode)) {
        return {FolderLook::Link, {}};
    }
    if (!S_ISDIR(status.st_mode)) {
        return {FolderLook::Other, {}};
    }
    return {FolderLook::Folder,
            {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)}};
}

std::error_code RenameWithoutReplacing(const std::string& from, const std::string& to) noexcept {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return {};
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP && errno != EOPNOTSUPP) {
        return SystemError(errno);
    }
#endif
    // A second name for the complete file, which fails when the name is taken, then the first
    // name goes.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return {};
    }
    if (!NoHardLinksHere(errno)) {
        return SystemError(errno);
    }
    return ReserveAndRename(from, to);
}

}  // namespace brannoc
