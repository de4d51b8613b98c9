/*
 * Writes the text under a unique temporary name in the target's folder, then renames that file
 * over the target, so the target is replaced whole. If the rename fails, the temporary file is
 * removed and a PathFileAccess Failure is thrown.
 */
#include "support/whole_file.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "support/failure.h"
#include "support/text_file.h"

namespace brannoc {

namespace {

// A name in the file's folder that no other writer uses at the same moment.
std::string TemporaryName(const std::string& fileName) {
    // The counter makes two names taken within the same clock tick differ.
    static std::atomic<unsigned> counter{0};
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return fileName + ".tmp" + std::to_string(ticks) + "-" + std::to_string(counter++);
}

}  // namespace

void ReplaceTextFile(std::string_view text, std::string_view fileName, std::string_view folder,
                     std::string_view recordsPath) {
    const std::string path = JoinFilePath(fileName, folder, recordsPath);
    const std::size_t slash = path.rfind('/');
    // Only '/' splits off the folder, and a path without one uses "./". The temporary file then
    // sits beside the target, so the rename stays within one folder.
    const std::string folderOfFile = slash == std::string::npos ? "./" : path.substr(0, slash + 1);
    const std::string temporary =
        folderOfFile + TemporaryName(slash == std::string::npos ? path : path.substr(slash + 1));
    SaveTextFile(text, temporary.substr(folderOfFile.size()), folderOfFile, "");
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        throw Failure(FailureCode::PathFileAccess, "Path/File access error: " + path);
    }
}

}  // namespace brannoc
