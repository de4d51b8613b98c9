/*
 * Checks the file helpers against a fresh temporary folder per test: saving replaces a file and
 * ends it with CR LF, appending adds lines, creating never takes a used name, and writes into an
 * absent folder throw Failure without making that folder. On builds other than Windows, FullDisk
 * lowers the process file size limit so the kernel refuses the write, and a test shows that a
 * failed replacement leaves the old file and its neighbour whole, with nothing left beside them.
 * The rest compare owned and viewed decoding, probe UTF-8 checks and format error stamps from a
 * FixedClock.
 */
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <csignal>
#include <filesystem>
#include <string>
#include <utility>

#include "common/temp_folder.h"
#include "files/error_log.h"
#include "files/file_encoding.h"
#include "files/text_file.h"
#include "headless/headless_platform.h"
#include "text/failure.h"

namespace brannoc {
namespace {

using testing::ReadWholeFile;
using testing::TempFolder;

TEST(TextFile, SaveReplacesAndEndsWithCrLf) {
    TempFolder folder;
    SaveTextFile("first", "page.htm", folder.path(), "/unused/");
    SaveTextFile("second", "page.htm", folder.path(), "/unused/");
    EXPECT_EQ(ReadWholeFile(folder.path() + "page.htm"), "second\r\n");
}

#ifndef _WIN32
// Linux only: Windows has no per-process file size limit to stand in for a full disk.
// The file system refuses to grow a file past a few KB, as a full disk would: the kernel fails
// the write itself (EFBIG), so this is the real write path, not a stand-in.
class FullDisk {
  public:
    // SIGXFSZ is ignored before the limit drops: under its default action a write past the limit
    // ends the process, while ignored the write just fails. Only the soft limit is lowered; the
    // hard limit copied from old_ stays, so the destructor can raise the soft limit back.
    explicit FullDisk(rlim_t bytes) {
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Reverse order: the limit returns while SIGXFSZ is still ignored, so no moment pairs the
    // small limit with the default action.
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

  private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

// Info.txt is the target and Error.txt a neighbour; both SaveTextFile and ReplaceFile must throw
// Failure, and neither file may change.
TEST(TextFile, AReplacementThatCannotBeWrittenLeavesTheOldFileWhole) {
    TempFolder folder;
    const std::string old = "\"Dornwick\",347,,,\"guild\"";
    SaveTextFile(old, "Info.txt", folder.path(), "");
    AppendTextFile("first entry", "Error.txt", folder.path(), "");
    {
        // A 4096-byte soft limit against 65536-byte texts, so each write fails before finishing.
        FullDisk full(4096);
        EXPECT_THROW(SaveTextFile(std::string(64 * 1024, 'x'), "Info.txt", folder.path(), ""),
                     Failure);
        EXPECT_THROW(ReplaceFile(folder.path() + "Info.txt", std::string(64 * 1024, 'y')), Failure);
    }
    EXPECT_EQ(ReadWholeFile(folder.path() + "Info.txt"), old + "\r\n");
    EXPECT_EQ(ReadWholeFile(folder.path() + "Error.txt"), "first entry\r\n");
    // Nothing half-written is left beside it.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        ++files;
    }
    // Only Info.txt and Error.txt; a leftover partial file would make three.
    EXPECT_EQ(files, 2u);

    // With the limit lifted ReplaceFile succeeds and, unlike SaveTextFile, writes the text as
    // given, with no CR LF added.
    ReplaceFile(folder.path() + "Info.txt", "new");
    EXPECT_EQ(ReadWholeFile(folder.path() + "Info.txt"), "new");
}
#endif

// An empty third argument sends the file to the fourth argument's folder, and one leading
// backslash or slash is dropped from the name.
TEST(TextFile, EmptyFolderMeansTheRecordsFolderAndOneLeadingSeparatorIsDropped) {
    TempFolder folder;
    SaveTextFile("<html>", "\\HistoryStats.html", "", folder.path());
    SaveTextFile("<p>", "/Other.html", "", folder.path());
    EXPECT_EQ(ReadWholeFile(folder.path() + "HistoryStats.html"), "<html>\r\n");
    EXPECT_EQ(ReadWholeFile(folder.path() + "Other.html"), "<p>\r\n");
}

// Appending creates the file, then puts CR LF after every text, even one already ending in it:
// "one" then "two\r\n" give "one\r\ntwo\r\n\r\n".
TEST(TextFile, AppendCreatesThenAddsLines) {
    TempFolder folder;
    AppendTextFile("one", "Error.txt", "", folder.path());
    AppendTextFile("two\r\n", "Error.txt", "", folder.path());
    EXPECT_EQ(ReadWholeFile(folder.path() + "Error.txt"), "one\r\ntwo\r\n\r\n");
}

TEST(TextFile, WritesIntoAMissingFolderFailAndCreateNothing) {
    TempFolder folder;
    EXPECT_THROW(SaveTextFile("x", "a.txt", folder.path() + "missing/", ""), Failure);
    EXPECT_THROW(AppendTextFile("x", "a.txt", folder.path() + "missing/", ""), Failure);
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "missing"));
}

// A created file never replaces one: the name taken fails the write with the system's "file
// exists", the file there keeps its bytes and nothing is left beside it.
TEST(TextFile, CreateMakesANewFileAndNeverReplacesOne) {
    TempFolder folder;
    const std::string path = folder.path() + "2007-04-02_14-05-09 - Karth.htm";
    CreateTextFile("<p>first</p>", path);
    EXPECT_EQ(ReadWholeFile(path), "<p>first</p>\r\n");
    // The second create must throw with cause std::errc::file_exists; the description is printed
    // if the cause differs.
    try {
        CreateTextFile("<p>second</p>", path);
        FAIL() << "a file was written over";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.cause(), std::errc::file_exists) << failure.description();
    }
    EXPECT_EQ(ReadWholeFile(path), "<p>first</p>\r\n");
    EXPECT_EQ(testing::FilesIn(folder.path()).size(), 1u);
    EXPECT_THROW(CreateTextFile("x", folder.path() + "missing/a.htm"), Failure);
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "missing"));
}

TEST(TextFile, ErrorLogNeverFailsItsCaller) {
    EXPECT_NO_THROW(AppendErrorEntry("entry", "/nonexistent/brannoc/records/"));
    EXPECT_NO_THROW(SaveErrorCompanion("page", "ErrorMain.html", "/nonexistent/brannoc/"));
}

TEST(FileEncoding, Utf8StaysAndWindows1252IsConverted) {
    EXPECT_EQ(DecodeText("Caf\xC3\xA9 \xE2\x82\xAC"), "Caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(DecodeText("Caf\xE9 \x80 \x93"),
              "Caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9C");  // 0x93 is a left double quote
    EXPECT_EQ(DecodeText("\xEF\xBB\xBFplain"), "plain");
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));      // overlong "/"
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));  // surrogate
    EXPECT_FALSE(IsValidUtf8("abc\xE2\x82"));   // cut short at the end
    EXPECT_TRUE(IsValidUtf8("\xF0\x9F\x98\x80"));
}

TEST(FileEncoding, OwnedBytesDecodeAsTheirView) {
    const std::string cases[] = {"",
                                 "plain",
                                 "\xEF\xBB\xBF",
                                 "\xEF\xBB\xBFplain",
                                 "\xEF\xBB",  // a cut byte order mark is Windows-1252
                                 "\xEF\xBB\xBF\xEF\xBB\xBFtwice",
                                 "Caf\xC3\xA9 \xE2\x82\xAC",
                                 "Caf\xE9 \x80 \x93",
                                 "\xEF\xBB\xBF"
                                 "Caf\xE9",
                                 std::string(100000, 'x') + "\xE9"};
    for (const std::string& bytes : cases) {
        std::string owned = bytes;
        // Owned and viewed decoding must agree; a failure message names the case by its size.
        EXPECT_EQ(DecodeOwnedText(std::move(owned)), DecodeText(bytes)) << bytes.size();
    }
}

TEST(FileEncoding, ReadTextFileDecodesOldFiles) {
    TempFolder folder;
    SaveTextFile("\"Caf\xE9\"", "old.txt", folder.path(), "");
    EXPECT_EQ(ReadTextFile(folder.path() + "old.txt"), "\"Caf\xC3\xA9\"\r\n");
    try {
        ReadTextFile(folder.path() + "absent.txt");
        FAIL();
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.code(), FailureCode::FileNotFound);
    }
}

// Month/day/year without leading zeros and a 12-hour time with padded minutes and seconds:
// 15:04:09 gives 3:04:09 PM, and hour 0 gives 12 AM.
TEST(ErrorLog, StampUsesShortDateAndLongTime) {
    FixedClock clock;
    clock.SetLocal(2026, 3, 7, 15, 4, 9);
    EXPECT_EQ(ErrorStamp(clock), "3/7/2026 3:04:09 PM");
    clock.SetLocal(2026, 12, 15, 0, 30, 0);
    EXPECT_EQ(ErrorStamp(clock), "12/15/2026 12:30:00 AM");
}

}  // namespace
}  // namespace brannoc
