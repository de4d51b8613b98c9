// brannoc-cli refuses a data folder that another Brannoc holds.
#include <gtest/gtest.h>

#include <string>

#include "common/cli_run.h"
#include "common/temp_folder.h"
#include "files/folder_lock.h"

namespace brannoc {
namespace {

TEST(FolderInUseRoad, AFolderInUseIsRefusedAndAFreedOneServes) {
    if (const char* wine = testing::CliWineVersion(); wine != nullptr) {
        // The Windows unit tests check LockFileEx between two Windows processes.
        GTEST_SKIP() << "under " << wine << " a Windows program's LockFileEx lock and a Linux "
                     << "program's flock lock on one file do not see each other";
    }
    const testing::TempFolder work;
    const testing::TempFolder data;
    const std::vector<std::string> args = {"replay", "--data-dir", data.path(), "--command",
                                           "cmdHistory"};
    {
        const FolderLock running(data.path());  // the window of another Brannoc
        ASSERT_TRUE(running.Held());
        const testing::CliRun refused = testing::RunCli(args, work.path());
        EXPECT_EQ(refused.exitCode, 3);
        EXPECT_NE(
            refused.err.find("the data folder " + data.path() + " is in use by another Brannoc"),
            std::string::npos)
            << refused.err;
        // Refused before start-up: no box, no file of its own.
        EXPECT_EQ(refused.err.find("Not Found"), std::string::npos) << refused.err;
    }
    const testing::CliRun served = testing::RunCli(args, work.path());
    EXPECT_EQ(served.exitCode, 0) << served.err;
}

}  // namespace
}  // namespace brannoc
