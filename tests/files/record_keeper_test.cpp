#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "common/temp_folder.h"
#include "common/unwritable_folder.h"
#include "files/record_keeper.h"
#include "files/text_file.h"
#include "text/failure.h"

namespace brannoc {
namespace {

namespace fs = std::filesystem;
using testing::ReadWholeFile;
using testing::TempFolder;
using testing::UnwritableFolder;

Record Save(const std::string& path, const std::string& text) {
    return {path, text, Record::Mode::Save};
}
Record Append(const std::string& path, const std::string& text) {
    return {path, text, Record::Mode::Append};
}

// A mage's folder with its "Defense", in a temporary folder.
class RecordKeeperTest : public ::testing::Test {
  protected:
    RecordKeeperTest() { fs::create_directories(defense); }

    TempFolder temp;
    const std::string mage = temp.path() + "Dornwick(#347)/";
    const std::string defense = mage + "Defense/";
    RecordKeeper keeper;
};

TEST_F(RecordKeeperTest, AWritableFolderGetsEachRecordAtOnceAsTheFileHelpersWriteIt) {
    EXPECT_EQ(keeper.Write(Save(mage + "Info.txt", "\"Dornwick\",347,,,\"guild\",")),
              RecordFate::Written);
    EXPECT_EQ(keeper.Write(Save(mage + "Info.txt", "second")), RecordFate::Written);
    EXPECT_EQ(keeper.Write(Append(mage + "History.txt", "one")), RecordFate::Written);
    EXPECT_EQ(keeper.Write(Append(mage + "History.txt", "two")), RecordFate::Written);
    SaveTextFile("second", "Info2.txt", mage, mage);
    EXPECT_EQ(ReadWholeFile(mage + "Info.txt"), ReadWholeFile(mage + "Info2.txt"));
    EXPECT_EQ(ReadWholeFile(mage + "History.txt"), "one\r\ntwo\r\n");
    EXPECT_FALSE(keeper.HasKept());
    EXPECT_FALSE(keeper.Problem());
    EXPECT_FALSE(keeper.TakeProblemToTell());
}

// The report's catalog line is in a folder that can be written, but waits for its report.
TEST_F(RecordKeeperTest, RecordsWaitBehindAKeptOneAndAreWrittenInOrderOnceTheFolderIsBack) {
    UnwritableFolder blocked(defense);
    EXPECT_EQ(keeper.Write(Save(defense + "57.htm", "<p>report</p>")), RecordFate::KeptNewProblem);
    EXPECT_EQ(keeper.Write(Append(mage + "BCatalog.txt", " 57 ")), RecordFate::Kept);
    EXPECT_EQ(keeper.Write(Append(mage + "History.txt", "one")), RecordFate::Kept);
    EXPECT_EQ(keeper.Write(Save(mage + "Info.txt", "first")), RecordFate::Kept);
    EXPECT_EQ(keeper.Write(Append(mage + "History.txt", "two")), RecordFate::Kept);
    EXPECT_EQ(keeper.Write(Save(mage + "Info.txt", "second")), RecordFate::Kept);
    EXPECT_FALSE(fs::exists(mage + "BCatalog.txt"));
    EXPECT_FALSE(fs::exists(mage + "History.txt"));
    EXPECT_EQ(
        keeper.KeptPaths(),
        (std::vector<std::string>{defense + "57.htm", mage + "BCatalog.txt", mage + "History.txt",
                                  mage + "Info.txt", mage + "History.txt", mage + "Info.txt"}));
    EXPECT_EQ(keeper.KeptAppendsTo(mage + "BCatalog.txt"), " 57 \r\n");

    EXPECT_FALSE(keeper.Flush());  // still refused: nothing behind it goes either
    EXPECT_EQ(keeper.KeptCount(), 6u);
    EXPECT_FALSE(fs::exists(mage + "BCatalog.txt"));

    blocked.Restore();
    EXPECT_TRUE(keeper.Flush());
    EXPECT_EQ(ReadWholeFile(defense + "57.htm"), "<p>report</p>\r\n");
    EXPECT_EQ(ReadWholeFile(mage + "BCatalog.txt"), " 57 \r\n");
    EXPECT_EQ(ReadWholeFile(mage + "History.txt"), "one\r\ntwo\r\n");
    EXPECT_EQ(ReadWholeFile(mage + "Info.txt"), "second\r\n");
    EXPECT_FALSE(keeper.Problem());

    // Written once: a later flush or record adds nothing twice.
    EXPECT_TRUE(keeper.Flush());
    EXPECT_EQ(keeper.Write(Append(mage + "History.txt", "three")), RecordFate::Written);
    EXPECT_EQ(ReadWholeFile(mage + "History.txt"), "one\r\ntwo\r\nthree\r\n");
    EXPECT_EQ(ReadWholeFile(mage + "BCatalog.txt"), " 57 \r\n");
}

// The next record written after the folder is back takes the kept ones with it, first.
TEST_F(RecordKeeperTest, ARecordWrittenOnceTheFolderIsBackFollowsTheKeptOnes) {
    {
        UnwritableFolder blocked(mage);
        keeper.Write(Append(mage + "Error.txt", "first"));
        keeper.Write(Append(mage + "Error.txt", "second"));
    }
    EXPECT_EQ(keeper.Write(Append(mage + "Error.txt", "third")), RecordFate::Written);
    EXPECT_EQ(ReadWholeFile(mage + "Error.txt"), "first\r\nsecond\r\nthird\r\n");
    EXPECT_FALSE(keeper.HasKept());
}

TEST_F(RecordKeeperTest, TheErrorLogDoesNotWaitBehindTheRecordItTellsOf) {
    UnwritableFolder blocked(defense);
    EXPECT_EQ(keeper.Write(Save(defense + "57.htm", "report")), RecordFate::KeptNewProblem);
    EXPECT_EQ(keeper.Write({mage + "Error.txt", "could not archive", Record::Mode::Append, true}),
              RecordFate::Written);
    EXPECT_EQ(ReadWholeFile(mage + "Error.txt"), "could not archive\r\n");
    EXPECT_EQ(keeper.KeptCount(), 1u);
}

TEST_F(RecordKeeperTest, AProblemIsToldOnceAndItsEndOnce) {
    {
        UnwritableFolder blocked(defense);
        keeper.Write(Save(defense + "57.htm", "report"));
        keeper.Write(Save(defense + "58.htm", "report"));
        const std::optional<RecordProblem> problem = keeper.TakeProblemToTell();
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->folder, defense);
        EXPECT_EQ(problem->reason, blocked.reason());
        EXPECT_EQ(RecordProblemWords(*problem), blocked.words());
        EXPECT_NE(problem->description.find(defense + "57.htm"), std::string::npos);
        EXPECT_FALSE(keeper.TakeProblemToTell());
        keeper.Write(Save(defense + "59.htm", "report"));
        EXPECT_FALSE(keeper.TakeProblemToTell());
        keeper.Flush();
        EXPECT_FALSE(keeper.TakeProblemSolved());
    }
    keeper.Flush();
    EXPECT_TRUE(keeper.TakeProblemSolved());
    EXPECT_FALSE(keeper.TakeProblemSolved());
    EXPECT_EQ(fs::directory_iterator(defense) == fs::directory_iterator(), false);

    // A later problem is a new one, told again.
    UnwritableFolder again(mage);
    keeper.Write(Append(mage + "History.txt", "one"));
    const std::optional<RecordProblem> next = keeper.TakeProblemToTell();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->folder, mage);
}

TEST_F(RecordKeeperTest, DroppedRecordsAreForgottenAndTheProblemWithThem) {
    UnwritableFolder blocked(mage);
    keeper.Write(Append(mage + "BCatalog.txt", " 57 "));
    ASSERT_TRUE(keeper.TakeProblemToTell());
    keeper.DropKept();
    EXPECT_FALSE(keeper.HasKept());
    EXPECT_EQ(keeper.KeptAppendsTo(mage + "BCatalog.txt"), "");
    EXPECT_TRUE(keeper.TakeProblemSolved());
    blocked.Restore();
    EXPECT_TRUE(keeper.Flush());
    EXPECT_FALSE(fs::exists(mage + "BCatalog.txt"));
}

// Each kept record names what stops it: its own failure, or that of the one it waits behind.
TEST_F(RecordKeeperTest, EveryKeptRecordNamesItsReason) {
    UnwritableFolder blocked(defense);
    keeper.Write(Save(defense + "57.htm", "report"));
    keeper.Write(Append(mage + "BCatalog.txt", " 57 "));
#ifndef _WIN32
    // A full disk, for real: the system's device that is always full (Windows has none).
    keeper.Write({"/dev/full", "entry", Record::Mode::Append, true});
#endif
    const std::vector<RecordKeeper::KeptRecord> kept = keeper.Kept();
    ASSERT_GE(kept.size(), 2u);
    EXPECT_TRUE(kept[0].failure.starts_with(blocked.words())) << kept[0].failure;
    EXPECT_EQ(kept[1].failure, kept[0].failure);
#ifndef _WIN32
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[2].path, "/dev/full");
    EXPECT_EQ(
        kept[2].failure,
        "the disk is full (" + std::make_error_code(std::errc::no_space_on_device).message() + ")");
#endif
}

TEST(RecordProblemReason, TheSystemsErrorsAreNamedByWhatThePlayerCanDo) {
    const struct {
        int error;
        RecordProblemReason reason;
    } cases[] = {
        {EROFS, RecordProblemReason::ReadOnly},     {EACCES, RecordProblemReason::ReadOnly},
        {EPERM, RecordProblemReason::ReadOnly},     {ENOENT, RecordProblemReason::Missing},
        {ENOTDIR, RecordProblemReason::Missing},    {ENOSPC, RecordProblemReason::NoSpace},
#ifdef EDQUOT
        {EDQUOT, RecordProblemReason::NoSpace},
#endif
        {EFBIG, RecordProblemReason::NoSpace},      {EIO, RecordProblemReason::Other},
        {ENAMETOOLONG, RecordProblemReason::Other},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RecordProblemReasonOf(std::error_code(c.error, std::generic_category())),
                  c.reason)
            << c.error;
    }
    RecordProblem other{"/records/", RecordProblemReason::Other, "Path/File access error", "I/O"};
    EXPECT_EQ(RecordProblemWords(other), "I/O");
}

// The file layer's failure keeps the system's error, and without a keeper it reaches the caller.
TEST_F(RecordKeeperTest, AFileFailureCarriesTheSystemsError) {
    try {
        WriteRecord(nullptr, Save(mage + "Missing/Info.txt", "x"));
        FAIL() << "a file in a missing folder was written";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.cause(), std::errc::no_such_file_or_directory);
        EXPECT_EQ(failure.code(), FailureCode::PathNotFound);
    }
#ifndef _WIN32
    try {
        AppendTextFile("x", "full", "/dev/", "");
        FAIL() << "/dev/full took a line";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.cause(), std::errc::no_space_on_device);
    }
#endif
}

}  // namespace
}  // namespace brannoc
