/*
 * Replaces a file through a ".part" copy, so the old file stays whole until the new text is fully
 * written.
 */
#include "encyclopedia/whole_file.h"

#include <filesystem>
#include <system_error>

#include "support/failure.h"
#include "support/text_file.h"

namespace brannoc {

void WriteFileWhole(std::string_view text, const std::string& fileName, const std::string& folder) {
    const std::string partName = fileName + ".part";
    std::error_code ec;
    try {
        SaveTextFile(text, partName, folder, folder);
    } catch (...) {
        // A partly written copy is removed before the failure passes on.
        std::filesystem::remove(folder + partName, ec);
        throw;
    }
    std::filesystem::rename(folder + partName, folder + fileName, ec);
    // A failed rename leaves the old file and removes the copy.
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(folder + partName, ignored);
        throw Failure(FailureCode::PathFileAccess,
                      "Path/File access error: " + folder + fileName + " (" + ec.message() + ")");
    }
}

}  // namespace brannoc
