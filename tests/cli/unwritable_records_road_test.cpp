// brannoc-cli over a mage's records folder that can't be written: every record left unwritten
// is named with its reason, and the run ends with exit code 4.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/cli_run.h"
#include "common/temp_folder.h"
#include "common/test_units.h"
#include "common/unwritable_folder.h"

namespace brannoc {
namespace {

namespace fs = std::filesystem;

constexpr const char* kGuild = "http://guild.quorvel-game.net/cgi-bin/";

class UnwritableRecordsRoad : public ::testing::Test {
  protected:
    UnwritableRecordsRoad() {
        testing::CopyDemoUnitFiles(data.path());
        for (const char* sub : {"EveryPage", "Offense", "Defense"}) {
            fs::create_directories(mage + sub);
        }
    }

    testing::CliRun Cli() const {
        return testing::RunCli(
            {"replay", "--data-dir", data.path(), "--out", work.path() + "pages/",
             kGuild + std::string("mainmenu.cgi"), Fixture("pages/fixtures/mainmenu.html"),
             kGuild + std::string("viewbattle.cgi?b=57"), Fixture("battle/fixtures/battle.html")},
            work.path());
    }
    static std::string Fixture(const std::string& name) {
        return std::string(BRANNOC_TEST_DIR) + "/" + name;
    }

    testing::TempFolder work;
    testing::TempFolder data;
    const std::string mage = data.path() + "MageRecords/guild/Dornwick(#347)/";
};

TEST_F(UnwritableRecordsRoad, EachUnwrittenRecordIsNamedWithItsReasonAndTheRunFails) {
    testing::UnwritableRecords blocked(mage);
    const std::string words = blocked.folder().words();
    const testing::CliRun run = Cli();
    EXPECT_EQ(run.exitCode, 4) << run.err;
    const std::string shown = testing::CliPath(mage);  // the folder as the program names it
    // The pages themselves still come out.
    EXPECT_TRUE(fs::exists(work.path() + "pages/mainmenu.html"));
    for (const std::string file : {"EveryPage/mainmenu.cgi.htm", "EveryPage/viewbattle.cgib=57.htm",
                                   "BCatalog.txt", "History.txt", "Info.txt"}) {
        EXPECT_NE(run.err.find("brannoc-cli: could not write " + shown + file + ": " + words),
                  std::string::npos)
            << file << "\n"
            << run.err;
    }
    EXPECT_NE(run.err.find("brannoc-cli: could not write " + shown + "Defense/2"),
              std::string::npos)
        << run.err;
    // The window's bar, once.
    const std::string bar = "[Records] Brannoc can't write its records to " + shown +
                            "EveryPage/: " + words + ". They are kept";
    EXPECT_NE(run.err.find(bar), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(bar), run.err.rfind("[Records] "));

    // The same road over a folder that can be written writes everything and succeeds.
    blocked.Restore();
    const testing::CliRun writable = Cli();
    EXPECT_EQ(writable.exitCode, 0) << writable.err;
    EXPECT_EQ(writable.err.find("could not write"), std::string::npos) << writable.err;
    EXPECT_EQ(writable.err.find("[Records]"), std::string::npos) << writable.err;
    EXPECT_TRUE(fs::exists(mage + "History.txt"));
    EXPECT_TRUE(fs::exists(mage + "BCatalog.txt"));
}

// A page that reloads itself while the folder can't be written leaves one kept copy, not one a
// load: the review saw "82 copies of one file kept for 80 pages".
TEST_F(UnwritableRecordsRoad, APageReloadingItselfIsKeptOnce) {
    testing::UnwritableRecords blocked(mage);
    std::vector<std::string> args = {"replay", "--data-dir", data.path()};
    for (int load = 0; load < 80; ++load) {
        args.push_back(kGuild + std::string("mainmenu.cgi"));
        args.push_back(Fixture("pages/fixtures/mainmenu.html"));
    }
    const testing::CliRun run = testing::RunCli(args, work.path());
    EXPECT_EQ(run.exitCode, 4) << run.err;
    const std::string copy =
        "brannoc-cli: could not write " + testing::CliPath(mage) + "EveryPage/mainmenu.cgi.htm:";
    EXPECT_NE(run.err.find(copy), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(copy), run.err.rfind(copy)) << run.err;
}

TEST(UnwritableRecordsHelp, TheExitCodeIsDocumented) {
    const testing::TempFolder work;
    const testing::CliRun help = testing::RunCli({"--help"}, work.path());
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.err.find("the exit code is 4"), std::string::npos) << help.err;
}

}  // namespace
}  // namespace brannoc
