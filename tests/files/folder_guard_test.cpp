// The guard over real folders, with a stand-in for the one thing a test can't make: a file
// system mounted over a folder.
#include "files/folder_guard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/temp_folder.h"

namespace brannoc {
namespace {

namespace fs = std::filesystem;

class FolderGuardTest : public ::testing::Test {
  protected:
    FolderGuardTest() {
        fs::create_directories(defense);
        guard.SetDataFolder(data.path());
    }

    testing::TempFolder data;
    const std::string mage = data.path() + "MageRecords/guild/Dornwick(#347)/";
    const std::string defense = mage + "Defense/";
    // The folder that the system says lies on another device, as a mount over it would.
    std::string mounted;
    FolderGuard guard{[this](const std::string& path) {
        FolderSight sight = LookAtPath(path);
        if (!mounted.empty() && path + "/" == mounted) {
            ++sight.identity.device;
        }
        return sight;
    }};
};

TEST_F(FolderGuardTest, AFolderOnAnotherFileSystemThanWhenFirstWrittenIsRefused) {
    EXPECT_FALSE(guard.Refusal(defense));
    guard.Written(defense);
    mounted = defense;
    EXPECT_EQ(guard.Refusal(defense), FolderRefusal::OtherDevice);
    EXPECT_FALSE(guard.Refusal(mage));  // never written: nothing to compare with
    // Opened anew (a mage's folders as the mage is played again), it is taken as it is.
    guard.Remember(defense);
    EXPECT_FALSE(guard.Refusal(defense));
    mounted.clear();
    EXPECT_EQ(guard.Refusal(defense), FolderRefusal::OtherDevice);
    // A later write does not replace what was remembered first.
    guard.Written(defense);
    EXPECT_EQ(guard.Refusal(defense), FolderRefusal::OtherDevice);
}

TEST_F(FolderGuardTest, LinksAreLookedForUpToTheDataFolderOnly) {
    const testing::TempFolder elsewhere;
    try {
        fs::create_directory_symlink(elsewhere.path(), data.path() + "MageRecords/blitz");
    } catch (const fs::filesystem_error& error) {
        GTEST_SKIP()
            << "no folder links can be made here (Wine 8 makes none for a Windows program): "
            << error.what();
    }
    fs::create_directories(data.path() + "MageRecords/blitz/Vessa(#12)/");
    EXPECT_EQ(guard.Refusal(data.path() + "MageRecords/blitz/Vessa(#12)/"), FolderRefusal::Link);
    EXPECT_EQ(guard.Refusal(data.path() + "MageRecords/blitz/"), FolderRefusal::Link);
    EXPECT_EQ(guard.Refusal(data.path() + "MageRecords/blitz"), FolderRefusal::Link);
    EXPECT_FALSE(guard.Refusal(defense));
    // Above the data folder, and outside it, only the folder itself counts.
    const testing::TempFolder outer;
    fs::create_directory_symlink(data.path(), outer.path() + "Brannoc");
    FolderGuard linked;
    linked.SetDataFolder(outer.path() + "Brannoc");
    EXPECT_FALSE(linked.Refusal(outer.path() + "Brannoc/MageRecords/guild/"));
    EXPECT_EQ(linked.Refusal(outer.path() + "Brannoc/MageRecords/blitz/Vessa(#12)/"),
              FolderRefusal::Link);
    EXPECT_FALSE(linked.Refusal(elsewhere.path()));
    EXPECT_EQ(linked.Refusal(outer.path() + "Brannoc/"), std::nullopt);
}

}  // namespace
}  // namespace brannoc
