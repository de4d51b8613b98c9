// Kept records are written only into the folders they were meant for: a records folder, or one
// on its way from the data folder, replaced by a link or by another folder gets nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "common/record_samples.h"
#include "common/temp_folder.h"
#include "files/record_keeper.h"

namespace brannoc {
namespace {

namespace fs = std::filesystem;
using testing::Append;
using testing::Create;
using testing::PageCopy;
using testing::ReadWholeFile;
using testing::Save;
using testing::TempFolder;

// A records folder (or one on its way from the data folder) replaced by a link to another
// folder gets nothing: its records are kept, the problem says why, and they are written once
// the folder is back.
class KeptRecordsContainment : public testing::RecordKeeperFixture {
  protected:
    KeptRecordsContainment() { fs::create_directories(elsewhere.path() + "EveryPage"); }

    // Puts a link to a folder elsewhere in the place of folder, keeping the folder aside. The
    // folder linked to has an "EveryPage" of its own, so that a write would land there.
    void ReplaceByLink(const std::string& folder) {
        const fs::path real = fs::path(folder).parent_path();
        fs::rename(real, aside(folder));
        try {
            fs::create_directory_symlink(elsewhere.path(), real);
        } catch (const fs::filesystem_error& error) {
            fs::rename(aside(folder), real);
            GTEST_SKIP()
                << "no folder links can be made here (Wine 8 makes none for a Windows program): "
                << error.what();
        }
    }
    // The files that reached the folder elsewhere.
    std::size_t FilesElsewhere() const {
        std::size_t files = 0;
        for (const auto& entry : fs::recursive_directory_iterator(elsewhere.path())) {
            files += entry.is_regular_file() ? 1 : 0;
        }
        return files;
    }
    void Restore(const std::string& folder) {
        const fs::path real = fs::path(folder).parent_path();
        fs::remove(real);
        fs::rename(aside(folder), real);
    }
    // The folder's path without its trailing separator, as renaming it takes it.
    static fs::path Real(const std::string& folder) { return fs::path(folder).parent_path(); }
    static fs::path aside(const std::string& folder) {
        return fs::path(folder).parent_path().string() + ".aside";
    }

    TempFolder elsewhere;
};

TEST_F(KeptRecordsContainment, AFolderReplacedByALinkGetsNothingUntilItIsBack) {
    for (const std::string& replaced : {everyPage, mage}) {
        SCOPED_TRACE(replaced);
        const std::string copy = everyPage + "mainmenu.cgi.htm";
        ASSERT_EQ(keeper.Write(PageCopy(copy, "before")), RecordFate::Written);
        ReplaceByLink(replaced);
        if (IsSkipped()) {
            return;
        }
        EXPECT_EQ(keeper.Write(PageCopy(copy, "after")), RecordFate::KeptNewProblem);
        keeper.Write(PageCopy(everyPage + "report.cgi.htm", "report"));
        keeper.Write(Append(everyPage + "Error.txt", "entry"));
        keeper.Write(Create(everyPage + "new", "new"));
        EXPECT_FALSE(keeper.Flush());
        EXPECT_EQ(FilesElsewhere(), 0u);
        const std::optional<RecordProblem> problem = keeper.TakeProblemToTell();
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->folder, everyPage);
        EXPECT_EQ(problem->reason, RecordProblemReason::Link);
        EXPECT_EQ(RecordProblemWords(*problem), "the folder was replaced by a link");
        EXPECT_NE(problem->description.find(copy), std::string::npos) << problem->description;
        EXPECT_EQ(keeper.Kept()[0].failure, "the folder was replaced by a link");

        Restore(replaced);
        EXPECT_TRUE(keeper.Flush());
        EXPECT_TRUE(keeper.TakeProblemSolved());
        EXPECT_EQ(ReadWholeFile(copy), "after\r\n");
        EXPECT_EQ(ReadWholeFile(everyPage + "report.cgi.htm"), "report\r\n");
        EXPECT_EQ(ReadWholeFile(everyPage + "Error.txt"), "entry\r\n");
        EXPECT_EQ(ReadWholeFile(everyPage + "new.htm"), "new\r\n");
        EXPECT_EQ(FilesElsewhere(), 0u);
        for (const std::string name : {"report.cgi.htm", "Error.txt", "new.htm"}) {
            fs::remove(everyPage + name);
        }
    }
}

// A link there from the start is refused too: nothing is written through it.
TEST_F(KeptRecordsContainment, ALinkBelowTheDataFolderIsNeverWrittenThrough) {
    ReplaceByLink(defense);
    if (IsSkipped()) {
        return;
    }
    EXPECT_EQ(keeper.Write(Create(defense + "report", "x")), RecordFate::KeptNewProblem);
    EXPECT_EQ(FilesElsewhere(), 0u);
    // The data folder itself may be a link: the player placed it.
    const TempFolder outer;
    fs::create_directory_symlink(temp.path(), outer.path() + "Brannoc");
    RecordKeeper linked;
    linked.SetDataFolder(outer.path() + "Brannoc/");
    EXPECT_EQ(
        linked.Write(Save(outer.path() + "Brannoc/MageRecords/guild/Dornwick(#347)/Info.txt", "x")),
        RecordFate::Written);
    EXPECT_EQ(ReadWholeFile(mage + "Info.txt"), "x\r\n");
}

// A folder deleted and made anew, or another folder of the data folder's file system moved into
// its place, is still in the data folder's tree: it gets the records.
TEST_F(KeptRecordsContainment, AFolderMadeAnewOnTheSameFileSystemIsWritten) {
    ASSERT_EQ(keeper.Write(Save(defense + "1.htm", "one")), RecordFate::Written);
    fs::rename(Real(defense), aside(defense));
    fs::create_directory(defense);
    EXPECT_EQ(keeper.Write(Save(defense + "2.htm", "two")), RecordFate::Written);
    fs::remove_all(Real(defense));
    EXPECT_EQ(keeper.Write(Save(defense + "3.htm", "three")), RecordFate::KeptNewProblem);
    fs::create_directory(defense);
    EXPECT_TRUE(keeper.Flush());
    EXPECT_EQ(ReadWholeFile(defense + "3.htm"), "three\r\n");
    EXPECT_EQ(FilesElsewhere(), 0u);
}

// The words the bar and the closing question give for a folder refused.
TEST(KeptRecordsRefusals, AreWordedForThePlayer) {
    EXPECT_EQ(RecordProblemWords({"/r/", RecordProblemReason::Link, "", ""}),
              "the folder was replaced by a link");
    EXPECT_EQ(RecordProblemWords({"/r/", RecordProblemReason::OtherDevice, "", ""}),
              "the folder was replaced by one on another disk");
}

}  // namespace
}  // namespace brannoc
