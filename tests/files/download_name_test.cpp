/*
 * Tests SafeDownloadName, NumberedName and ReserveDownloadFile, which turn a server's suggested
 * file name into a name to save under. SafeDownloadName keeps only the last path component. It
 * replaces control characters, characters reserved on Windows and each invalid UTF-8 byte with
 * "_", strips leading dots and trailing dots and blanks, prefixes device names with "_", falls
 * back to "download" and cuts the result to kMaxDownloadNameBytes. ReserveDownloadFile then
 * creates an empty file under the first name, plain or numbered by NumberedName, that is not yet
 * taken in the folder.
 */
#include "files/download_name.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/temp_folder.h"
#include "text/failure.h"

namespace brannoc {
namespace {

// Names a server may send, each made into a name that stays inside the download folder, can
// be neither hidden nor a device, and holds only whole characters.
TEST(SafeDownloadNameTest, HostileNamesBecomeSafeNames) {
    // Invalid UTF-8 is replaced byte by byte: the stray \xFF and \xC3 give two underscores and the
    // three-byte surrogate gives three. Device names count with or without an extension and in any
    // case, but COM0 and "console" are not devices.
    const struct {
        std::string suggested;
        std::string safe;
    } cases[] = {
        {"report.txt", "report.txt"},
        {"../../../.bashrc", "bashrc"},
        {"..\\..\\Windows\\win.ini", "win.ini"},
        {"/etc/passwd", "passwd"},
        {"dir/", "download"},
        {"..", "download"},
        {"", "download"},
        {" . ", "download"},
        {".hidden", "hidden"},
        {"name. . ", "name"},
        {"a\nb\rc\td\x01\x7f.txt", "a_b_c_d__.txt"},
        {std::string("nul\0byte.txt", 12), "nul_byte.txt"},
        {"what?<is>:this|\"*.txt", "what__is__this___.txt"},
        {"CON", "_CON"},
        {"con.txt", "_con.txt"},
        {"LPT9.log", "_LPT9.log"},
        {"COM0.txt", "COM0.txt"},
        {"console.txt", "console.txt"},
        {"r\xC3\xA9sum\xC3\xA9.pdf", "r\xC3\xA9sum\xC3\xA9.pdf"},
        {"bad\xFF\xC3.bin", "bad__.bin"},
        {"overlong\xC0\xAF.txt", "overlong__.txt"},
        {"surrogate\xED\xA0\x80.txt", "surrogate___.txt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SafeDownloadName(c.suggested), c.safe) << c.suggested;
    }
}

TEST(SafeDownloadNameTest, ALongNameIsCutOnACharacterAndKeepsItsExtension) {
    std::string stem;
    for (int i = 0; i < 150; ++i) {
        stem += "\xC3\xA9";  // two bytes each: 300 bytes
    }
    // The 304-byte name is over the limit. The cut lands on a character boundary, keeps ".pdf",
    // and gives the same result on a second call.
    const std::string safe = SafeDownloadName(stem + ".pdf");
    EXPECT_LE(safe.size(), kMaxDownloadNameBytes);
    EXPECT_TRUE(safe.ends_with("\xC3\xA9.pdf")) << safe;
    EXPECT_EQ(SafeDownloadName(stem + ".pdf"), safe);

    // An "extension" too long to be one is cut like the rest.
    const std::string dotted = SafeDownloadName("a." + std::string(300, 'x'));
    // A 300-byte suffix is not kept as an extension, so the name is cut at the end: "a." plus
    // enough x's to reach exactly kMaxDownloadNameBytes.
    EXPECT_EQ(dotted, "a." + std::string(kMaxDownloadNameBytes - 2, 'x'));
}

TEST(SafeDownloadNameTest, NumberedNamesGoBeforeTheExtension) {
    // Number 0 means the plain name. Otherwise " (n)" goes before the last dot only, or at the end
    // when there is no dot.
    EXPECT_EQ(NumberedName("report.txt", 0), "report.txt");
    EXPECT_EQ(NumberedName("report.txt", 2), "report (2).txt");
    EXPECT_EQ(NumberedName("archive.tar.gz", 1), "archive.tar (1).gz");
    EXPECT_EQ(NumberedName("README", 1), "README (1)");
}

class ReserveDownloadFileTest : public ::testing::Test {
  protected:
    // Binary streams keep the content byte for byte, with no line-ending translation.
    void Write(const std::string& name, const std::string& content) {
        std::ofstream(folder.path() + name, std::ios::binary) << content;
    }
    std::string Read(const std::string& name) {
        std::ifstream in(folder.path() + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    testing::TempFolder folder;
};

TEST_F(ReserveDownloadFileTest, AnExistingFileOrFolderIsNeverWrittenOver) {
    // A free name is returned as is.
    EXPECT_EQ(ReserveDownloadFile(folder.path(), "report.txt"), folder.path() + "report.txt");
    Write("report.txt", "the first download");
    std::filesystem::create_directory(folder.path() + "report (1).txt");

    // "report.txt" is a file and "report (1).txt" is a folder, so both are skipped.
    EXPECT_EQ(ReserveDownloadFile(folder.path(), "report.txt"), folder.path() + "report (2).txt");
    // Without its separator the folder is the same.
    const std::string bare = folder.path().substr(0, folder.path().size() - 1);
    // "(2)" was created empty by the previous call, so this call moves on to "(3)".
    EXPECT_EQ(ReserveDownloadFile(bare, "report.txt"), folder.path() + "report (3).txt");

    // The existing file and folder are left as they were.
    EXPECT_EQ(Read("report.txt"), "the first download");
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() + "report (1).txt"));
    EXPECT_EQ(std::filesystem::file_size(folder.path() + "report (2).txt"), 0u);
}

TEST_F(ReserveDownloadFileTest, AMissingFolderIsAFailure) {
    // A folder that does not exist throws Failure instead of returning a path.
    EXPECT_THROW(ReserveDownloadFile(folder.path() + "missing/", "report.txt"), Failure);
}

}  // namespace
}  // namespace brannoc
