/*
 * Searches every regular file below a folder, read as raw bytes, for a piece of text, and returns
 * the paths of the files that hold it.
 */
#include "common/files_holding.h"

#include <fstream>
#include <iterator>

namespace brannoc::testing {

std::vector<std::string> FilesHolding(const std::filesystem::path& folder,
                                      const std::string& text) {
    std::vector<std::string> found;
    // A missing folder gives an empty list here, so the directory iterator is never started on a
    // path that does not exist.
    if (!std::filesystem::exists(folder)) {
        return found;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        if (bytes.find(text) != std::string::npos) {
            found.push_back(entry.path().string());
        }
    }
    return found;
}

}  // namespace brannoc::testing
