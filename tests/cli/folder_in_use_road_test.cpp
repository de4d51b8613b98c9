// brannoc-cli refuses a data folder that another Brannoc holds.
#include <gtest/gtest.h>

#include <string>

#include "common/cli_run.h"
#include "common/temp_folder.h"
#include "files/folder_lock.h"

namespace brannoc {
namespace {

TEST(FolderInUseRoad, AFolderInUseIsRefusedAndAFreedOneServes) {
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
