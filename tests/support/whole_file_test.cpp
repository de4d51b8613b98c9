/*
 * Checks that ReplaceTextFile writes the text plus CRLF as the whole new file, and that a failed
 * write throws Failure, keeps the old contents and leaves no stray file.
 */
#include "support/whole_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/temp_folder.h"
#include "support/failure.h"

namespace brannoc {
namespace {

namespace fs = std::filesystem;

TEST(ReplaceTextFile, ReplacesTheFileWholeAndLeavesNothingElse) {
    testing::TempFolder folder;
    std::ofstream(folder.path() + "Info.txt", std::ios::binary) << "a much longer old content\r\n";
    // With the third argument empty, the fourth argument's folder is used, and the file lands
    // there as Info.txt despite the leading backslash.
    ReplaceTextFile("\"Dornwick\",77,,,\"app\",", "\\Info.txt", "", folder.path());
    EXPECT_EQ(testing::ReadWholeFile(folder.path() + "Info.txt"), "\"Dornwick\",77,,,\"app\",\r\n");

    // With a folder given as the third argument, that folder is used and the fourth is not.
    ReplaceTextFile("new", "Stats.html", folder.path(), "/elsewhere/");
    EXPECT_EQ(testing::ReadWholeFile(folder.path() + "Stats.html"), "new\r\n");
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.path())) {
        ++files;
    }
    EXPECT_EQ(files, 2);
}

TEST(ReplaceTextFile, AFailedWriteLeavesTheOldFile) {
    testing::TempFolder folder;
    // A folder that does not exist makes the write throw.
    EXPECT_THROW(ReplaceTextFile("x", "Info.txt", folder.path() + "missing/", ""), Failure);

    // A folder standing where the file should be can't be replaced by a file.
    fs::create_directory(folder.path() + "Info.txt");
    std::ofstream(folder.path() + "Info.txt/keep", std::ios::binary) << "kept";
    EXPECT_THROW(ReplaceTextFile("x", "Info.txt", folder.path(), ""), Failure);
    EXPECT_EQ(testing::ReadWholeFile(folder.path() + "Info.txt/keep"), "kept");
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.path())) {
        ++files;
    }
    EXPECT_EQ(files, 1);  // no temporary file left behind
}

}  // namespace
}  // namespace brannoc
