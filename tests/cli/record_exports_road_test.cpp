// brannoc-cli roads through "Export Battle Archive" and "History Chart".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/cli_run.h"
#include "common/temp_folder.h"

namespace brannoc {
namespace {

namespace fs = std::filesystem;

constexpr const char* kGuild = "http://guild.quorvel-game.net/cgi-bin/";
constexpr const char* kBlitz = "http://blitz.quorvel-game.net/cgi-bin/";

class RecordExportsRoad : public ::testing::Test {
  protected:
    RecordExportsRoad() {
        for (const auto& file :
             fs::directory_iterator(std::string(BRANNOC_SOURCE_DIR) + "/demo/data")) {
            fs::copy_file(file.path(), data.path() + file.path().filename().string());
        }
    }
    // Runs the road; the exit code, and stderr in err.
    int Cli(std::vector<std::string> args) {
        args.insert(args.begin(),
                    {"replay", "--data-dir", data.path(), "--out", work.path() + "pages"});
        const testing::CliRun run = testing::RunCli(args, work.path());
        err = run.err;
        return run.exitCode;
    }
    std::string WriteFile(const std::string& name, const std::string& content) const {
        std::ofstream(work.path() + name, std::ios::binary) << content;
        return work.path() + name;
    }
    static std::string Fixture(const std::string& name) {
        return std::string(BRANNOC_TEST_DIR) + "/" + name;
    }
    std::string Mage() const { return data.path() + "MageRecords/guild/Dornwick(#347)/"; }

    testing::TempFolder work;
    testing::TempFolder data;
    std::string err;
};

TEST_F(RecordExportsRoad, BattlesAndHistoryAfterADefenceAnAttackAndAServerSwitch) {
    std::string attack = testing::Fixture("battle/fixtures/battle.html");
    attack.replace(attack.find("Dornwick (#347)</td>"), 15, "Karth (#211)");
    attack.replace(attack.find("Karth (#211)</td>"), 12, "Dornwick (#347)");
    const std::string mainMenu = Fixture("pages/fixtures/mainmenu.html");
    ASSERT_EQ(Cli({kGuild + std::string("mainmenu.cgi"), mainMenu,
                   kGuild + std::string("viewbattle.cgi?b=57"),
                   Fixture("battle/fixtures/battle.html"), kGuild + std::string("siege.cgi"),
                   WriteFile("siege.html", attack), kBlitz + std::string("build.cgi"),
                   WriteFile("x.html", "<p>away</p>"), kGuild + std::string("mainmenu.cgi"),
                   mainMenu, "--command", "mnuExportBattles", "--command", "mnuHistoryChart"}),
              0)
        << err;

    const std::string csv = testing::ReadWholeFile(Mage() + "Battles.csv");
    EXPECT_TRUE(
        csv.starts_with("Date,Time,Role,Opponent,Invader,Invader Net Loss,Defender,"
                        "Defender Net Loss,Army Power,Loss Percent,File\r\n"))
        << csv;
    EXPECT_NE(csv.find(",Defense,Karth,Karth,"), std::string::npos) << csv;
    EXPECT_NE(csv.find(",Dornwick,115400,263500,"), std::string::npos) << csv;
    EXPECT_NE(csv.find(",Offense,Karth,Dornwick,"), std::string::npos) << csv;
    EXPECT_NE(err.find("2 battle reports written to " + testing::CliPath(Mage()) + "Battles.csv"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("[shell] open folder " + testing::CliPath(Mage())), std::string::npos)
        << err;

    // The switch to the blitz server recorded the guild mage's history: one record, one point.
    const std::string chart = testing::ReadWholeFile(Mage() + "HistoryChart.html");
    EXPECT_NE(chart.find("<h2>History of Dornwick</h2>"), std::string::npos) << chart;
    EXPECT_NE(chart.find("<tr><td>Highest Power</td><td>250,000</td></tr>"), std::string::npos);
    EXPECT_NE(err.find("the browser goes to " + testing::CliPath(Mage()) + "HistoryChart.html"),
              std::string::npos)
        << err;
}

TEST_F(RecordExportsRoad, WithoutAMageNothingIsWritten) {
    ASSERT_EQ(Cli({kBlitz + std::string("build.cgi"), WriteFile("x.html", "<p>away</p>"),
                   "--command", "mnuExportBattles", "--command", "mnuHistoryChart"}),
              0)
        << err;
    EXPECT_NE(err.find("No mage is known yet"), std::string::npos) << err;
    EXPECT_EQ(err.find("the browser goes to"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(data.path() + "Battles.csv"));
}

}  // namespace
}  // namespace brannoc
