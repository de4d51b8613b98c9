#include <windows.h>

#include "files/folder_lock.h"
#include "files/path_text.h"
#include "text/failure.h"

namespace brannoc {

FolderLock::FolderLock(const std::string& folder) {
    path_ = folder;
    if (!path_.empty() && path_.back() != '/' && path_.back() != '\\') {
        path_ += '/';
    }
    path_ += kLockFileName;
    // Others may open and read the file; only the byte-range lock keeps the folder.
    const HANDLE file = ::CreateFileW(NativePath(path_).c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        throw Failure(FailureCode::PathFileAccess, "Path/File access error: " + path_ +
                                                       " (system error " +
                                                       std::to_string(::GetLastError()) + ")");
    }
    handle_ = reinterpret_cast<std::intptr_t>(file);
    OVERLAPPED whole{};
    held_ = ::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                         MAXDWORD, &whole) != 0;
}

FolderLock::~FolderLock() {
    // Closing the handle releases the lock, as the end of the process does.
    ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

}  // namespace brannoc
