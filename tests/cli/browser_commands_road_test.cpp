// The browser's own commands headless: Copy Address copies the address of the page replayed
// last, Keys lists every key, Reload and Stop have nothing to fail on.
#include <gtest/gtest.h>

#include <string>

#include "common/cli_run.h"
#include "common/temp_folder.h"

namespace brannoc {
namespace {

TEST(BrowserCommandsRoad, CopyAddressTakesThePageInViewAndKeysListsTheBrowserKeys) {
    const testing::TempFolder work;
    const testing::TempFolder data;
    const std::string address = "http://guild.quorvel-game.net/cgi-bin/report.cgi";
    const testing::CliRun run =
        testing::RunCli({"replay", "--data-dir", data.path(), "--command", "mnuCopyAddress",
                         address, std::string(BRANNOC_TEST_DIR) + "/pages/fixtures/report.html",
                         "--command", "mnuCopyAddress", "--command", "mnuReload", "--command",
                         "mnuStop", "--command", "mnuKeys"},
                        work.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Before any page there is nothing to copy; afterwards, the page's own address.
    EXPECT_EQ(run.err.find("[clipboard] "), run.err.rfind("[clipboard] ")) << run.err;
    EXPECT_NE(run.err.find("[clipboard] " + address + "\n"), std::string::npos) << run.err;
    for (const char* key :
         {"F5\tReload", "Esc\tStop", "Alt+Left\tBack", "Ctrl+F\tFind in Page..."}) {
        EXPECT_NE(run.err.find(key), std::string::npos) << key << "\n" << run.err;
    }
}

}  // namespace
}  // namespace brannoc
