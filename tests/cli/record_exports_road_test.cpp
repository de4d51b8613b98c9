// brannoc-cli roads through "Export Battle Archive" and "History Chart".
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/cli_run.h"
#include "common/temp_folder.h"
#include "common/test_units.h"

namespace brannoc {
namespace {

namespace fs = std::filesystem;

// A page from the second server is what switches away from the guild server, and leaving the guild
// server is what records the guild mage's history.
constexpr const char* kGuild = "http://guild.quorvel-game.net/cgi-bin/";
constexpr const char* kBlitz = "http://blitz.quorvel-game.net/cgi-bin/";

class RecordExportsRoad : public ::testing::Test {
  protected:
    // The data folder holds both the unit files and the MageRecords tree that the runs fill.
    RecordExportsRoad() { testing::CopyDemoUnitFiles(data.path()); }
    // Runs the road; the exit code, and stderr in err.
    int Cli(std::vector<std::string> args) {
        args.insert(args.begin(),
                    {"replay", "--data-dir", data.path(), "--out", work.path() + "pages"});
        const testing::CliRun run = testing::RunCli(args, work.path());
        err = run.err;
        return run.exitCode;
    }
    // The full path is returned, so the result can be passed as a page argument right away.
    std::string WriteFile(const std::string& name, const std::string& content) const {
        std::ofstream(work.path() + name, std::ios::binary) << content;
        return work.path() + name;
    }
    // This returns a path, while testing::Fixture, called with its namespace, returns the file's
    // contents.
    static std::string Fixture(const std::string& name) {
        return std::string(BRANNOC_TEST_DIR) + "/" + name;
    }
    // The steps of a defence viewed and an attack made by Dornwick, then a switch to the blitz
    // server and back, followed by these commands.
    std::vector<std::string> TwoBattlesAnd(const std::vector<std::string>& commands) {
        // The two names are swapped so that the main menu's mage becomes the invader. The lengths
        // 15 and 12 are those of the two names. The second find takes the first match in the text,
        // so the swap holds only while the invader's cell comes before the defender's; otherwise
        // the name just inserted would be changed back.
        std::string attack = testing::Fixture("battle/fixtures/battle.html");
        attack.replace(attack.find("Dornwick (#347)</td>"), 15, "Karth (#211)");
        attack.replace(attack.find("Karth (#211)</td>"), 12, "Dornwick (#347)");
        const std::string mainMenu = Fixture("pages/fixtures/mainmenu.html");
        // The steps come in address and page pairs: a defence, an attack, a switch to the other
        // server, and a return to the guild main menu.
        std::vector<std::string> steps = {
            kGuild + std::string("mainmenu.cgi"),        mainMenu,
            kGuild + std::string("viewbattle.cgi?b=57"), Fixture("battle/fixtures/battle.html"),
            kGuild + std::string("siege.cgi"),           WriteFile("siege.html", attack),
            kBlitz + std::string("build.cgi"),           WriteFile("x.html", "<p>away</p>"),
            kGuild + std::string("mainmenu.cgi"),        mainMenu};
        // Commands are appended after every page, so each one runs once both battles and the
        // history record exist.
        for (const std::string& command : commands) {
            steps.insert(steps.end(), {"--command", command});
        }
        return steps;
    }
    // The mage's records folder, with a trailing slash so file names can be appended.
    std::string Mage() const { return data.path() + "MageRecords/guild/Dornwick(#347)/"; }

    testing::TempFolder work;
    testing::TempFolder data;
    std::string err;
};

TEST_F(RecordExportsRoad, BattlesAndHistoryAfterADefenceAnAttackAndAServerSwitch) {
    ASSERT_EQ(Cli(TwoBattlesAnd({"mnuExportBattles", "mnuHistoryChart"})), 0) << err;

    const std::string csv = testing::ReadWholeFile(Mage() + "Battles.csv");
    EXPECT_TRUE(
        csv.starts_with("Date,Time,Role,Opponent,Invader,Invader Net Loss,Defender,"
                        "Defender Net Loss,Army Power,Loss Percent,File\r\n"))
        << csv;
    // The defence row has Karth as both opponent and invader; the fields follow the header order.
    EXPECT_NE(csv.find(",Defense,Karth,Karth,"), std::string::npos) << csv;
    // The defender's net loss and army power appear without thousands separators (115400 and
    // 263500), where the shown report prints 115,400 and 263,500.
    EXPECT_NE(csv.find(",Dornwick,115400,263500,"), std::string::npos) << csv;
    EXPECT_NE(csv.find(",Offense,Karth,Dornwick,"), std::string::npos) << csv;
    // Paths in messages are compared in the form testing::CliPath gives, so the match does not
    // depend on how the temporary folder is spelled.
    EXPECT_NE(err.find("2 battle reports written to " + testing::CliPath(Mage()) + "Battles.csv"),
              std::string::npos)
        << err;
    // A headless run prints the request to open the export's folder instead of opening it.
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

// Only a page from the other server is replayed, so no guild main menu ever names a mage.
TEST_F(RecordExportsRoad, WithoutAMageNothingIsWritten) {
    ASSERT_EQ(
        Cli({kBlitz + std::string("build.cgi"), WriteFile("x.html", "<p>away</p>"), "--command",
             "mnuExportBattles", "--command", "mnuHistoryChart", "--command", "mnuBattleArchive"}),
        0)
        << err;
    // Every command finds no mage, so none of them opens a page.
    EXPECT_NE(err.find("No mage is known yet"), std::string::npos) << err;
    EXPECT_EQ(err.find("the browser goes to"), std::string::npos) << err;
    // The data root is checked because, without a mage, there is no mage folder that could hold
    // these files.
    EXPECT_FALSE(fs::exists(data.path() + "Battles.csv"));
    EXPECT_FALSE(fs::exists(data.path() + "BattleArchive.html"));
}

// The page shows the rows of the export, newest first, each linked to its report.
TEST_F(RecordExportsRoad, TheBattleArchivePageHoldsTheExportsRows) {
    ASSERT_EQ(Cli(TwoBattlesAnd({"mnuExportBattles", "mnuBattleArchive"})), 0) << err;
    const std::string page = testing::ReadWholeFile(Mage() + "BattleArchive.html");
    EXPECT_NE(err.find("the browser goes to " + testing::CliPath(Mage()) + "BattleArchive.html"),
              std::string::npos)
        << err;
    EXPECT_NE(page.find("<h2>Battle archive of Dornwick</h2>"), std::string::npos) << page;
    EXPECT_NE(page.find("<span id=\"shown\">2</span> of 2 reports"), std::string::npos);
    // Each row of the export is a row of the page: its role, opponent and figures.
    const std::string csv = testing::ReadWholeFile(Mage() + "Battles.csv");
    std::size_t rows = 0;
    // The loop starts at the header's CRLF and reads the line after each CRLF, stopping at the
    // CRLF that ends the file (at + 2 == size); a header and two rows have three CRLFs, so the
    // body runs twice.
    for (std::size_t at = csv.find("\r\n"); at != std::string::npos && at + 2 < csv.size();
         at = csv.find("\r\n", at + 2)) {
        std::vector<std::string> fields;
        // The length runs from just past this CRLF up to the next one, which leaves out the line
        // ending.
        std::stringstream line(csv.substr(at + 2, csv.find("\r\n", at + 2) - at - 2));
        // The line is split on plain commas, so no field may contain a quoted comma; 11 fields
        // match the header.
        for (std::string field; std::getline(line, field, ',');) {
            fields.push_back(field);
        }
        ASSERT_EQ(fields.size(), 11U) << csv;
        // Own loss is the invader's net loss (field 5) on offence and the defender's (field 7) on
        // defence; the other side's loss is whichever is left.
        const bool offense = fields[2] == "Offense";
        const std::string own = offense ? fields[5] : fields[7];
        const std::string theirs = offense ? fields[7] : fields[5];
        // Spaces in the report's file name become %20 so the name matches the link's href.
        std::string name = fields[10];
        for (std::size_t blank = name.find(' '); blank != std::string::npos;
             blank = name.find(' ')) {
            name.replace(blank, 1, "%20");
        }
        // The expected page row links Role/File, shows the date and time as its text, then the
        // role, the opponent and the own-loss cell with its data-v value.
        const std::string row = "<a href=\"" + fields[2] + "/" + name + "\">" + fields[0] + " " +
                                fields[1] + "</a></td><td>" + fields[2] + "</td><td>" + fields[3] +
                                "</td><td data-v=\"" + own + "\">";
        EXPECT_NE(page.find(row), std::string::npos) << row << "\n" << page;
        EXPECT_NE(page.find("<td data-v=\"" + theirs + "\">"), std::string::npos) << theirs;
        EXPECT_NE(page.find("<td data-v=\"" + fields[9] + "\">" + fields[9] + "%</td>"),
                  std::string::npos)
            << fields[9];
        // The linked report really exists under the folder named for its role.
        EXPECT_TRUE(fs::exists(Mage() + fields[2] + "/" + fields[10]));
        ++rows;
    }
    // Exactly two rows, one for the defence and one for the attack, were read from the export.
    EXPECT_EQ(rows, 2U);
}

TEST_F(RecordExportsRoad, TheHelpNamesTheBattleArchive) {
    const testing::CliRun run = testing::RunCli({"--help"}, work.path());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE((run.out + run.err).find("mnuBattleArchive"), std::string::npos) << run.out;
}

// The chart pages of the last 30 days, the last 90 days and the whole history, from a history
// whose records lie 200, 60, 10 and 1 days back.
TEST_F(RecordExportsRoad, TheHistoryChartOfEachRange) {
    // A first run creates the mage folder, so History.txt can be placed in it before the chart is
    // asked for.
    ASSERT_EQ(Cli({kGuild + std::string("mainmenu.cgi"), Fixture("pages/fixtures/mainmenu.html")}),
              0)
        << err;
    std::string history;
    const auto now = std::chrono::system_clock::now();
    // Each record's net power is 1,000,000 plus its age in days, so the record 10 days back shows
    // as "1,000,010" and each point can be told apart by its title.
    for (const int daysBack : {200, 60, 10, 1}) {
        const std::time_t moment =
            std::chrono::system_clock::to_time_t(now - std::chrono::hours(24 * daysBack));
        std::tm local{};
        // The date and time are written in local time, split into fields by the POSIX localtime_r.
        localtime_r(&moment, &local);
        char line[128];
        std::snprintf(line, sizeof line,
                      "#%04d-%02d-%02d#,#%02d:%02d:00#,57,400,%d,10,5000,100,90000,2000,20,900\r\n",
                      local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                      local.tm_min, 1000000 + daysBack);
        history += line;
    }
    // This replaces whatever history the first run wrote, so only these four records are charted.
    std::ofstream(Mage() + "History.txt", std::ios::binary) << history;
    ASSERT_EQ(Cli({kGuild + std::string("mainmenu.cgi"), Fixture("pages/fixtures/mainmenu.html"),
                   "--command", "mnuHistoryChart"}),
              0)
        << err;
    EXPECT_NE(err.find("the browser goes to " + testing::CliPath(Mage()) + "HistoryChart.html"),
              std::string::npos)
        << err;
    // The 30-day page holds the records 10 and 1 days back, the 90-day page adds the one 60 days
    // back, and the whole history adds the one 200 days back; each hover is the oldest record its
    // range holds.
    const struct {
        const char* file;
        std::size_t points;
        const char* hover;  // a point the range holds
    } ranges[] = {
        {"HistoryChart30.html", 2, "<title>Net Power 1,000,010 on "},
        {"HistoryChart90.html", 3, "<title>Net Power 1,000,060 on "},
        {"HistoryChart.html", 4, "<title>Net Power 1,000,200 on "},
    };
    for (const auto& range : ranges) {
        SCOPED_TRACE(range.file);
        const std::string page = testing::ReadWholeFile(Mage() + range.file);
        std::size_t circles = 0;
        for (std::size_t at = page.find("<circle "); at != std::string::npos;
             at = page.find("<circle ", at + 1)) {
            ++circles;
        }
        // The test expects four circles for every record in the range.
        EXPECT_EQ(circles, range.points * 4);
        EXPECT_NE(page.find(range.hover), std::string::npos);
    }
}

}  // namespace
}  // namespace brannoc
