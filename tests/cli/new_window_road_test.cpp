// A page's request for a new window, headless: a game page goes to the one browser, another
// web address to the desktop's browser, and what is not opened is said.
#include <gtest/gtest.h>

#include <string>

#include "common/cli_run.h"
#include "common/temp_folder.h"

namespace brannoc {
namespace {

TEST(NewWindowRoad, GamePagesOpenHereOtherHostsOnTheDesktopAndTheRestIsSaid) {
    const testing::TempFolder work;
    const testing::TempFolder data;
    const std::string report = "http://guild.quorvel-game.net/cgi-bin/report.cgi";
    const std::string battle = "http://blitz.quorvel-game.net/cgi-bin/battle.cgi?id=7";
    const testing::CliRun run = testing::RunCli(
        {"replay", "--data-dir", data.path(), report,
         std::string(BRANNOC_TEST_DIR) + "/pages/fixtures/report.html", "--new-window", battle,
         "--new-window", "https://help.example.org/guide", "--new-window", "file:///etc/passwd"},
        work.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("[brannoc-cli] the browser goes to " + battle + "\n"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("[shell] open address https://help.example.org/guide\n"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("[lblStatus] Opened in your browser: https://help.example.org/guide\n"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("[shell] open address file:"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("file:///etc/passwd, which is no web address; it was not opened"),
              std::string::npos)
        << run.err;
}

}  // namespace
}  // namespace brannoc
