// brannoc-cli roads through the recruiting, hero and item pages and the mage's history.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "common/cli_run.h"
#include "common/temp_folder.h"
#include "common/test_units.h"

namespace brannoc {
namespace {

namespace fs = std::filesystem;

// Base addresses of two servers of the game; a page's file name is appended to one of them.
constexpr const char* kGuild = "http://guild.quorvel-game.net/cgi-bin/";
constexpr const char* kBlitz = "http://blitz.quorvel-game.net/cgi-bin/";

using testing::CliRun;

// The data folder starts with the demo's unit files, so unit lookups on the recruiting pages find
// every unit.
class MagePagesReplay : public ::testing::Test {
  protected:
    MagePagesReplay() { testing::CopyDemoUnitFiles(data.path()); }

    // Takes the arguments by value and puts the replay options in front, so every run writes its
    // shown pages under the work folder's pages/.
    CliRun Cli(std::vector<std::string> args) const {
        args.insert(args.begin(), {"replay", "--data-dir", data.path(), "--out", Out("")});
        return testing::RunCli(args, work.path());
    }
    static std::string Page(const std::string& name) {
        return std::string(BRANNOC_TEST_DIR) + "/pages/fixtures/" + name;
    }
    // Out("") is the pages folder itself, which Cli passes to --out.
    std::string Out(const std::string& name) const { return work.path() + "pages/" + name; }
    // A copy of a fixture under another name, changed where it says.
    std::string Variant(const std::string& fixture, const std::string& name,
                        const std::string& from, const std::string& to) const {
        std::string text = testing::ReadWholeFile(Page(fixture));
        text.replace(text.find(from), from.size(), to);
        const std::string path = work.path() + name;
        // The copy lands in the work folder rather than under pages/, so it does not clash with
        // the output page of the same name.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    testing::TempFolder work;
    testing::TempFolder data;
};

TEST_F(MagePagesReplay, TheGamePagesComeOutWithTheirNotes) {
    // Addresses and files alternate. The main menu and status report come first, so the later
    // pages have a mage and an army to annotate.
    const CliRun run = Cli({
        kGuild + std::string("mainmenu.cgi"),
        Page("mainmenu.html"),
        kGuild + std::string("report.cgi"),
        Page("report.html"),
        kGuild + std::string("swords.cgi"),
        Variant("swords.html", "swords.html", "Archers", "Archangels"),
        kGuild + std::string("spawning.cgi"),
        Variant("swords.html", "spawning.html", "x", "x"),
        kGuild + std::string("hero.cgi"),
        Page("hero.html"),
        kGuild + std::string("useitem.cgi"),
        Page("useitem.html"),
        kGuild + std::string("sellitem.cgi"),
        Page("sellitem.html"),
    });
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The demo's units know every unit offered.
    EXPECT_EQ(run.err.find("not found."), std::string::npos) << run.err;

    // Read from the --out folder, where each page is written under its file name.
    const std::string swords = testing::ReadWholeFile(Out("swords.html"));
    // Ten Pikemen of 35 power for 500 geld beside the army of the status report.
    EXPECT_NE(swords.find("<input type=text name=bid1 size=8><acronym title='"), std::string::npos)
        << swords;
    EXPECT_NE(swords.find("Upkeep: 2G/0M/10P,  .7 NP/Cost' onMouseOver="), std::string::npos)
        << swords;
    // The total is 10 × 35 = 350 NP.
    EXPECT_NE(swords.find(">(350NP)</acronym>"), std::string::npos);
    // spawning.html is the swords fixture unchanged ("x" replaced by "x"), so the spawning page
    // must carry the same annotation under its own address.
    EXPECT_NE(testing::ReadWholeFile(Out("spawning.html")).find(">(350NP)</acronym>"),
              std::string::npos);
    EXPECT_NE(testing::ReadWholeFile(Out("hero.html"))
                  .find("Level 5 in Exp: 2000 Turns:250 Days:1.7<BR>"),
              std::string::npos);
    EXPECT_NE(testing::ReadWholeFile(Out("useitem.html")).find("<td>12.5% of items</td>"),
              std::string::npos);
    EXPECT_NE(testing::ReadWholeFile(Out("sellitem.html")).find("Total Value: 3,250"),
              std::string::npos);
    // No page of the run may leave an Error.txt in the mage's records.
    EXPECT_FALSE(fs::exists(data.path() + "MageRecords/guild/Dornwick(#347)/Error.txt"));
}

// Main menus from two servers: the switch to the second one ends the recording of the first mage.
TEST_F(MagePagesReplay, AMainMenuOfAnotherServerRecordsTheMageLeft) {
    // The blitz main menu is the guild one with only the mage's name and number changed.
    const std::string vessa =
        Variant("mainmenu.html", "vessa.html", "Dornwick (#347)", "Vessa (#12)");
    const CliRun run = Cli({
        kGuild + std::string("mainmenu.cgi"),
        Page("mainmenu.html"),
        kGuild + std::string("report.cgi"),
        Page("report.html"),
        kBlitz + std::string("mainmenu.cgi"),
        vessa,
        "--command",
        "cmdHistory",
    });
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const std::string dornwick = data.path() + "MageRecords/guild/Dornwick(#347)/";
    const std::string history = testing::ReadWholeFile(dornwick + "History.txt");
    // The history is one CRLF-ended line: a date and a time, each between # marks, then the
    // figures, compared exactly.
    EXPECT_TRUE(std::regex_match(history,
                                 std::regex("#\\d{4}-\\d\\d-\\d\\d#,#\\d\\d:\\d\\d:\\d\\d#,"
                                            "1234,120,250000,3,123456,3000,9000,1530,12,1043\r\n")))
        << history;
    // Info.txt quotes the name and the server and keeps the empty fields between them.
    EXPECT_EQ(testing::ReadWholeFile(dornwick + "Info.txt"), "\"Dornwick\",347,,,\"guild\",\r\n");

    // The History button of the mage now current (Vessa, nothing recorded yet) does nothing...
    EXPECT_EQ(run.err.find("the browser goes to"), std::string::npos) << run.err;
    // ...and the end of the run records Vessa in her own folder.
    const std::string vessaFolder = data.path() + "MageRecords/blitz/Vessa(#12)/";
    // The check is only that Vessa's Info.txt is non-empty.
    EXPECT_NE(testing::ReadWholeFile(vessaFolder + "Info.txt"), "");
}

// cmdHistory runs twice: once after a page that names no mage, and once after the return to the
// guild main menu.
TEST_F(MagePagesReplay, TheHistoryButtonShowsTheBestFiguresAfterASwitch) {
    // Away to a server page that names no mage, and back to the guild mage.
    const CliRun run = Cli({
        kGuild + std::string("mainmenu.cgi"),
        Page("mainmenu.html"),
        kGuild + std::string("report.cgi"),
        Page("report.html"),
        kBlitz + std::string("build.cgi"),
        Page("sellitem.html"),
        "--command",
        "cmdHistory",
        kGuild + std::string("mainmenu.cgi"),
        Page("mainmenu.html"),
        "--command",
        "cmdHistory",
    });
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string dornwick = data.path() + "MageRecords/guild/Dornwick(#347)/";
    // Nothing to show while no mage is named; then the guild mage's page.
    const auto shown = run.err.find("[brannoc-cli] the browser goes to ");
    ASSERT_NE(shown, std::string::npos) << run.err;
    // Searches from 34 characters past the first match, the length of "[brannoc-cli] the browser
    // goes to ", so any later second announcement would be found.
    EXPECT_EQ(run.err.find("the browser goes to ", shown + 34), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("[brannoc-cli] the browser goes to " + testing::CliPath(dornwick) +
                           "HistoryStats.html"),
              std::string::npos)
        << run.err;
    // The best figures are written with thousands separators, and each line ends in CRLF before
    // its <BR>.
    const std::string stats = testing::ReadWholeFile(dornwick + "HistoryStats.html");
    EXPECT_NE(stats.find("Highest Rank: 1,234\r\n<BR>Highest Power: 250,000\r\n<BR>"
                         "Highest Land: 120\r\n<BR>Highest Forts: 3\r\n<BR>"
                         "Highest Geld: 123,456\r\n<BR>"),
              std::string::npos)
        << stats;
    EXPECT_TRUE(stats.ends_with("Turns Used: 1,043\r\n<BR></BODY></HTML>\r\n")) << stats;
}

}  // namespace
}  // namespace brannoc
