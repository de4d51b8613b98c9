#include "common/temp_folder.h"

#ifdef _WIN32
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif
#include <atomic>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace brannoc::testing {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    // A new folder each time: one left by an earlier run of the same process number (Wine
    // reuses them, and can't always remove very long paths) is passed by, never reused.
    fs::path base;
    do {
        base = fs::temp_directory_path() /
               ("brannoc-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    } while (!fs::create_directory(base));
    // With "/" on Windows too, like every path the program puts together.
    path_ = base.generic_string() + "/";
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

std::string Fixture(const std::string& relativePath) {
    return ReadWholeFile(fs::path(BRANNOC_TEST_DIR) / relativePath);
}

}  // namespace brannoc::testing
