// brannoc-cli with settings given for one run: a feature switched off leaves its page as the
// game sent it, and a setting it does not know stops the run before anything is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "brannoc/version.h"
#include "common/cli_run.h"
#include "common/test_session.h"

namespace brannoc {
namespace {

namespace fs = std::filesystem;

// Every test replays the same main menu fixture under the guild address, with fresh work and data
// folders.
class FeatureSwitchRoad : public ::testing::Test {
  protected:
    testing::CliRun Cli(const std::vector<std::string>& args) const {
        return testing::RunCli(args, work.path());
    }

    testing::TempFolder work;
    testing::TempFolder data;
    const std::string address = "http://guild.quorvel-game.net/cgi-bin/mainmenu.cgi";
    const std::string page = std::string(BRANNOC_TEST_DIR) + "/pages/fixtures/mainmenu.html";
    // Built from data in its initializer, which works only because data is declared before this
    // member; it is where the records of the mage named on the page are expected.
    const std::string mage = data.path() + "MageRecords/guild/Dornwick(#347)/";
};

TEST_F(FeatureSwitchRoad, TheMainMenuBoxOffLeavesThePageAsSentAndStillKnowsTheMage) {
    // MainMenuBox=0 leaves the page as sent, PageCopies=0 keeps a copy out of EveryPage, and --out
    // writes the shown page into the work folder.
    const testing::CliRun run =
        Cli({"replay", "--data-dir", data.path(), "--set", "MainMenuBox=0", "--set", "PageCopies=0",
             "--out", work.path() + "pages", address, page});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(testing::ReadWholeFile(work.path() + "pages/mainmenu.html"),
              testing::Fixture("pages/fixtures/mainmenu.html"));
    // The figures are read all the same: the mage's records and status line are there.
    EXPECT_TRUE(fs::is_directory(mage + "Offense"));
    EXPECT_NE(run.err.find("[lblProgStatus] Server: guild     Mage: Dornwick(#347)"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(mage + "EveryPage/mainmenu.cgi.htm"));
}

TEST_F(FeatureSwitchRoad, TheSettingsOfOneRunDoNotOutliveIt) {
    // A first run switches the box off with the word "off", which must be accepted.
    ASSERT_EQ(Cli({"replay", "--data-dir", data.path(), "--set", "MainMenuBox=off", address, page})
                  .exitCode,
              0);
    // The same data folder without --set: the box is back, shown by its link in the page the CLI
    // prints.
    const testing::CliRun run = Cli({"replay", "--data-dir", data.path(), address, page});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("href='prog:powerbreakdown'"), std::string::npos);
}

TEST_F(FeatureSwitchRoad, BadSettingsAreRefusedWithAWord) {
    // One bad assignment per case, each with a word its message must hold: no '=', an empty key,
    // an unknown key, and a value that is neither 1 nor 0.
    struct Case {
        const char* assignment;
        const char* word;
    } cases[] = {
        {"MainMenuBox", "KEY=VALUE"},
        {"=1", "KEY=VALUE"},
        {"NoSuchSwitch=1", "no setting NoSuchSwitch"},
        {"HeroForecast=perhaps", "HeroForecast takes 1 or 0"},
    };
    for (const Case& c : cases) {
        const testing::CliRun run =
            Cli({"replay", "--data-dir", data.path(), "--set", c.assignment, address, page});
        // Exit code 2 is the refusal of the arguments, and the absence of a MageRecords folder
        // shows that nothing was written.
        EXPECT_EQ(run.exitCode, 2) << c.assignment;
        EXPECT_NE(run.err.find(c.word), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(data.path() + "MageRecords")) << c.assignment;
    }
}

TEST_F(FeatureSwitchRoad, TheUsageNamesEverySetting) {
    // The usage goes to the error stream and still exits 0.
    const testing::CliRun run = Cli({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    for (const char* key : {"GameDomain", "MainMenuBox", "StatusReportBreakdown", "RecruitingNotes",
                            "HeroForecast", "ItemShares", "BattleAnnotations", "BattleArchive",
                            "PageCopies", "LoginFilling", "--set", "--out"}) {
        EXPECT_NE(run.err.find(key), std::string::npos) << key;
    }
}

TEST_F(FeatureSwitchRoad, TheSettingsCommandShowsTheSettingsOfTheRun) {
    const testing::CliRun run = Cli({"replay", "--data-dir", data.path(), "--set",
                                     "BattleArchive=0", "--command", "mnuSettings"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The data folder appears as an absolute path in the CLI's path form. Settings not given keep
    // their defaults, as MainMenuBox=1 and the default game domain show.
    EXPECT_NE(run.err.find("[Settings] DataFolder=" +
                           testing::CliPath(fs::absolute(data.path()).string())),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("[Settings] BattleArchive=0\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("[Settings] MainMenuBox=1\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("[Settings] GameDomain=quorvel-game.net\n"), std::string::npos);
}

TEST_F(FeatureSwitchRoad, TheVersionIsTheBuildsOwn) {
    for (const char* option : {"--version", "-v"}) {
        // Both options print the same single line on standard output.
        const testing::CliRun run = Cli({option});
        EXPECT_EQ(run.exitCode, 0) << option;
        EXPECT_EQ(run.out, std::string("brannoc-cli ") + kBrannocVersion + "\n") << option;
    }
    // The build filled the number in: three numbers and two dots.
    const std::string version = kBrannocVersion;
    // Exactly two dots and nothing but digits and dots: 1.4.2 passes, while 1.4 or 1.4.2-rc fail.
    EXPECT_EQ(std::count(version.begin(), version.end(), '.'), 2) << version;
    EXPECT_EQ(version.find_first_not_of("0123456789."), std::string::npos) << version;
}

}  // namespace
}  // namespace brannoc
