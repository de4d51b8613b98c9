/*
 * Windows versions of LookAtPath and RenameWithoutReplacing, built on the wide-character Win32
 * calls with paths made by NativePath. LookAtPath reads the attributes first and opens only a
 * folder, without following a reparse point, to take its volume serial number and file index as
 * its identity. Any failure counts as missing. RenameWithoutReplacing relies on MoveFileExW
 * refusing a taken name. ErrorOf maps common Win32 errors to std::errc so callers compare them as
 * on POSIX.
 */
#include <windows.h>

#include <cerrno>

#include "files/file_system.h"
#include "files/path_text.h"

namespace brannoc {

namespace {

std::string WithoutTrailingSeparators(const std::string& path) {
    std::string trimmed = path;
    // The loop stops at a separator that follows a drive colon, so "C:\\" keeps its separator
    // rather than becoming "C:", which names the drive's current folder.
    while (trimmed.size() > 1 && (trimmed.back() == '/' || trimmed.back() == '\\') &&
           trimmed[trimmed.size() - 2] != ':') {
        trimmed.pop_back();
    }
    return trimmed;
}

// The system's error in the words the rest of the program reads (std::errc).
std::error_code ErrorOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            // Both codes mean a taken name and map to file_exists, the error
            // RenameWithoutReplacing promises for that case.
            return std::make_error_code(std::errc::file_exists);
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return std::make_error_code(std::errc::no_such_file_or_directory);
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
            return std::make_error_code(std::errc::permission_denied);
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return std::make_error_code(std::errc::no_space_on_device);
        default:
            // Any other error keeps its Win32 code under the system category.
            return {static_cast<int>(error), std::system_category()};
    }
}

}  // namespace

FolderSight LookAtPath(const std::string& path) noexcept {
    try {
        const std::wstring native = NativePath(WithoutTrailingSeparators(path)).wstring();
        const DWORD attributes = ::GetFileAttributesW(native.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            return {};
        }
        // This is checked before the folder bit, because a junction carries both and must count as
        // a link.
        if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            return {FolderLook::Link, {}};
        }
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            return {FolderLook::Other, {}};
        }
        // A folder opens only with backup semantics; a reparse point put there meanwhile is
        // opened as itself, not followed.
        const HANDLE folder = ::CreateFileW(
            native.c_str(), FILE_READ_ATTRIBUTES,
            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
            FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (folder == INVALID_HANDLE_VALUE) {
            return {};
        }
        BY_HANDLE_FILE_INFORMATION information{};
        // The handle is closed before the result is looked at, so no path below leaves it open.
        const bool read = ::GetFileInformationByHandle(folder, &information) != 0;
        ::CloseHandle(folder);
        if (!read) {
            return {};
        }
        // The attributes are checked again on the opened handle, because the path may have become
        // a reparse point after GetFileAttributesW.
        if ((information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            return {FolderLook::Link, {}};
        }
        // The two 32-bit halves of the file index join into one 64-bit number, high half first.
        return {FolderLook::Folder,
                {information.dwVolumeSerialNumber,
                 (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) |
                     information.nFileIndexLow}};
    } catch (...) {
        // Only memory running out: nothing seen.
        return {};
    }
}

std::error_code RenameWithoutReplacing(const std::string& from, const std::string& to) noexcept {
    try {
        // Without MOVEFILE_REPLACE_EXISTING the move fails when the name is taken.
        if (::MoveFileExW(NativePath(from).wstring().c_str(), NativePath(to).wstring().c_str(),
                          MOVEFILE_WRITE_THROUGH) != 0) {
            return {};
        }
        return ErrorOf(::GetLastError());
    } catch (...) {
        // The function may not throw, so any exception from building the paths is answered as a
        // memory error.
        return std::make_error_code(std::errc::not_enough_memory);
    }
}

}  // namespace brannoc
