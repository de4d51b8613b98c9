#include "shell/download_folder.h"

#include <gtest/gtest.h>

#include "common/test_session.h"

namespace brannoc {
namespace {

TEST(DownloadFolderTest, OpensTheFolderOrSaysWhereItIs) {
    testing::TestSession test;
    OpenDownloadFolder(test.session, "/home/player/Downloads");
    EXPECT_EQ(test.shell.openedFolders, std::vector<std::string>{"/home/player/Downloads"});

    // Without a file manager the player still learns where the downloads are.
    test.shell.fileManager = false;
    OpenDownloadFolder(test.session, "/home/player/Downloads");
    EXPECT_EQ(test.shell.openedFolders.size(), 1u);
    EXPECT_EQ(test.shell.clipboard, "/home/player/Downloads");
    EXPECT_NE(test.window.status.find("It is /home/player/Downloads"), std::string::npos)
        << test.window.status;
}

}  // namespace
}  // namespace brannoc
