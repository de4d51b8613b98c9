#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace brannoc::testing {

// A fresh temporary folder, removed with the object.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder's path, ending with "/".
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// "file://" and the folder, as a browser writes the address of a local folder: Windows paths
// ("C:/...") get one more "/".
inline std::string FileRoot(const std::string& folder) {
    return (folder.starts_with("/") ? "file://" : "file:///") + folder;
}

// Reads a fixture file next to the tests, e.g. Fixture("pages/fixtures/mainmenu.html").
std::string Fixture(const std::string& relativePath);
// Reads any file whole, as bytes.
std::string ReadWholeFile(const std::filesystem::path& path);
// The names of the entries of a folder, in the system's order; none when it is missing.
std::vector<std::string> FilesIn(const std::string& folder);

}  // namespace brannoc::testing
