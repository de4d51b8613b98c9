#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "common/record_samples.h"
#include "common/temp_folder.h"
#include "common/unwritable_folder.h"
#include "files/record_keeper.h"
#include "files/text_file.h"
#include "text/failure.h"

namespace brannoc {
namespace {

namespace fs = std::filesystem;
using testing::Append;
using testing::Create;
using testing::PageCopy;
using testing::ReadWholeFile;
using testing::Save;
using testing::TempFolder;
using testing::UnwritableFolder;
using testing::UnwritableRecords;

class RecordKeeperTest : public testing::RecordKeeperFixture {};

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
    // The second Info.txt replaces the first: the file ends the same.
    EXPECT_EQ(
        keeper.KeptPaths(),
        (std::vector<std::string>{defense + "57.htm", mage + "BCatalog.txt", mage + "History.txt",
                                  mage + "History.txt", mage + "Info.txt"}));
    EXPECT_EQ(keeper.KeptAppendsTo(mage + "BCatalog.txt"), " 57 \r\n");

    EXPECT_FALSE(keeper.Flush());  // still refused: nothing behind it goes either
    EXPECT_EQ(keeper.KeptCount(), 5u);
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

// A page that reloads itself while its folder can't be written: each copy replaces the last
// one kept, so that 200 copies of 1 MB keep one, well under the limit, and the last is written.
TEST_F(RecordKeeperTest, APageReloadingItselfWhileTheFolderIsReadOnlyKeepsItsLastCopyOnly) {
    constexpr std::size_t kLimit = 4 * 1024 * 1024;
    keeper.SetKeptBytesLimit(kLimit);
    UnwritableFolder blocked(everyPage);
    const std::string copy = everyPage + "mainmenu.cgi.htm";
    std::size_t mostKept = 0;
    for (int load = 1; load <= 200; ++load) {
        keeper.Write(PageCopy(copy, std::to_string(load) + ":" + std::string(1024 * 1024, 'x')));
        keeper.Write(Append(mage + "Error.txt", "load " + std::to_string(load)));
        mostKept = std::max(mostKept, keeper.KeptBytes());
    }
    EXPECT_LE(mostKept, kLimit);
    const std::vector<std::string> kept = keeper.KeptPaths();
    EXPECT_EQ(std::count(kept.begin(), kept.end(), copy), 1);
    EXPECT_FALSE(keeper.TakeDroppingToTell());  // nothing had to be dropped

    blocked.Restore();
    EXPECT_TRUE(keeper.Flush());
    const std::string written = ReadWholeFile(copy);
    EXPECT_EQ(written.size(), 4u + 1024u * 1024u + 2u);
    EXPECT_TRUE(written.starts_with("200:xxx")) << written.substr(0, 10);
    std::string log;
    for (int load = 1; load <= 200; ++load) {
        log += "load " + std::to_string(load) + "\r\n";
    }
    EXPECT_EQ(ReadWholeFile(mage + "Error.txt"), log);
}

// Successive Saves of one file are merged in their stream; appends stay, in their order, and a
// Save of the error log's stream is not merged with one of the other stream.
TEST_F(RecordKeeperTest, KeptSavesOfOneFileAreMergedAndAppendsKeepTheirOrder) {
    UnwritableFolder blocked(mage);
    keeper.Write(Save(mage + "Info.txt", "first"));
    keeper.Write(Append(mage + "History.txt", "one"));
    keeper.Write(Save(mage + "Info.txt", "second"));
    keeper.Write(Append(mage + "History.txt", "two"));
    keeper.Write({mage + "ErrorMain.html", "a", Record::Mode::Save, true});
    keeper.Write(Save(mage + "Info.txt", "third"));
    keeper.Write({mage + "ErrorMain.html", "b", Record::Mode::Save, true});
    EXPECT_EQ(keeper.KeptPaths(),
              (std::vector<std::string>{mage + "History.txt", mage + "History.txt",
                                        mage + "Info.txt", mage + "ErrorMain.html"}));
    blocked.Restore();
    EXPECT_TRUE(keeper.Flush());
    EXPECT_EQ(ReadWholeFile(mage + "Info.txt"), "third\r\n");
    EXPECT_EQ(ReadWholeFile(mage + "History.txt"), "one\r\ntwo\r\n");
    EXPECT_EQ(ReadWholeFile(mage + "ErrorMain.html"), "b\r\n");
}

// Past the limit the oldest page copies go first; the history, the catalog, the archived
// reports and the error log stay, in order. The dropping is told once.
TEST_F(RecordKeeperTest, PastTheLimitTheOldestPageCopiesAreDroppedAndNothingElse) {
    constexpr std::size_t kCopy = 100 * 1024;
    constexpr std::size_t kLimit = 5 * kCopy;
    keeper.SetKeptBytesLimit(kLimit);
    fs::create_directories(mage + "Offense");
    UnwritableRecords blocked(mage);
    for (int page = 1; page <= 20; ++page) {
        const std::string number = std::to_string(page);
        keeper.Write(
            PageCopy(everyPage + "viewbattle.cgib=" + number + ".htm", std::string(kCopy, 'x')));
        keeper.Write(Append(mage + "History.txt", "record " + number));
        keeper.Write(Save(defense + number + ".htm", std::string(kCopy / 10, 'r')));
        keeper.Write(Append(mage + "BCatalog.txt", " " + number + " "));
        EXPECT_LE(keeper.KeptBytes(), kLimit) << page;
    }
    EXPECT_TRUE(keeper.TakeDroppingToTell());
    EXPECT_FALSE(keeper.TakeDroppingToTell());
    // The reports and appends take some 210 KB of the 500: two copies of 100 KB are left.
    const std::vector<std::string> paths = keeper.KeptPaths();
    const auto copies = std::count_if(paths.begin(), paths.end(), [&](const std::string& path) {
        return path.starts_with(everyPage);
    });
    EXPECT_EQ(copies, 2);

    blocked.Restore();
    EXPECT_TRUE(keeper.Flush());
    std::string lines;
    std::string catalog;
    for (int page = 1; page <= 20; ++page) {
        lines += "record " + std::to_string(page) + "\r\n";
        catalog += " " + std::to_string(page) + " \r\n";
        EXPECT_TRUE(fs::exists(defense + std::to_string(page) + ".htm")) << page;
    }
    EXPECT_EQ(ReadWholeFile(mage + "History.txt"), lines);
    EXPECT_EQ(ReadWholeFile(mage + "BCatalog.txt"), catalog);
    // The copies kept were the newest.
    EXPECT_EQ(testing::FilesIn(everyPage).size(), static_cast<std::size_t>(copies));
    for (int page = 21 - static_cast<int>(copies); page <= 20; ++page) {
        EXPECT_TRUE(fs::exists(everyPage + "viewbattle.cgib=" + std::to_string(page) + ".htm"));
    }
    // The problem is over, and the dropping with it.
    EXPECT_FALSE(keeper.TakeDroppingToTell());
}

// Two new files of one name: the second takes the next name, on disk and among the kept ones,
// and a file already there is never written over.
TEST_F(RecordKeeperTest, CreatedFilesTakeTheNextFreeNameAndNeverReplaceOne) {
    const std::string stem = defense + "2007-04-02_14-05-09 - Karth";
    EXPECT_EQ(keeper.Write(Create(stem, "one")), RecordFate::Written);
    EXPECT_EQ(keeper.Write(Create(stem, "two")), RecordFate::Written);
    EXPECT_EQ(ReadWholeFile(stem + ".htm"), "one\r\n");
    EXPECT_EQ(ReadWholeFile(stem + " (2).htm"), "two\r\n");
    {
        UnwritableFolder blocked(defense);
        keeper.Write(Create(stem, "three"));
        keeper.Write(Create(stem, "four"));
        const std::vector<std::string> kept = keeper.KeptPaths();
        ASSERT_EQ(kept.size(), 2u);
        EXPECT_NE(kept[0], kept[1]);
        if (blocked.reason() == RecordProblemReason::ReadOnly) {  // the files can still be seen
            EXPECT_EQ(kept, (std::vector<std::string>{stem + " (3).htm", stem + " (4).htm"}));
        }
    }
    // A file put under the third name meanwhile keeps its bytes; each report gets a name.
    std::ofstream(stem + " (3).htm", std::ios::binary) << "the player's";
    EXPECT_TRUE(keeper.Flush());
    EXPECT_EQ(ReadWholeFile(stem + ".htm"), "one\r\n");
    EXPECT_EQ(ReadWholeFile(stem + " (2).htm"), "two\r\n");
    EXPECT_EQ(ReadWholeFile(stem + " (3).htm"), "the player's");
    const std::string fourth = ReadWholeFile(stem + " (4).htm");
    const std::string fifth = ReadWholeFile(stem + " (5).htm");
    EXPECT_TRUE((fourth == "three\r\n" && fifth == "four\r\n") ||
                (fourth == "four\r\n" && fifth == "three\r\n"))
        << fourth << fifth;
    EXPECT_EQ(testing::FilesIn(defense).size(), 5u);
}

// A record that takes the same text for itself (an attack's report completing twice) is written
// once, whether the first is on disk already or still kept.
TEST_F(RecordKeeperTest, ACreatedFileOfTheSameTextIsTheSameRecordWhereAsked) {
    const std::string stem = defense + "2007-04-02_14-05-09 - Karth";
    Record report = Create(stem, "one");
    report.sameTextIsWritten = true;
    EXPECT_EQ(keeper.Write(report), RecordFate::Written);
    EXPECT_EQ(keeper.Write(report), RecordFate::Written);
    EXPECT_EQ(testing::FilesIn(defense).size(), 1u);
    {
        UnwritableFolder blocked(defense);
        Record other = Create(stem, "two");
        other.sameTextIsWritten = true;
        keeper.Write(other);
        keeper.Write(other);
        keeper.Write(report);
        // "two" once; "one" waits to find its file when the folder is back.
        EXPECT_EQ(keeper.KeptCount(), 2u);
    }
    EXPECT_TRUE(keeper.Flush());
    EXPECT_EQ(ReadWholeFile(stem + ".htm"), "one\r\n");
    EXPECT_EQ(ReadWholeFile(stem + " (2).htm"), "two\r\n");
    EXPECT_EQ(testing::FilesIn(defense).size(), 2u);
}

}  // namespace
}  // namespace brannoc
