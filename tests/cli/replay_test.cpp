/*
 * Tests for the replay subcommand, which takes pairs of an address and a saved page file, writes
 * each shown page to stdout or to the --out folder, and keeps the mage's records under --data-dir.
 * The Replay fixture gives every test a work folder, used as the run's current folder, and a data
 * folder. Page resolves a saved test page and WriteFile writes a changed copy. Each test drives a
 * road of pages and options, then checks stdout, stderr, the exit code and the files stored. Where
 * a test runs the same road twice on one data folder, the second run shows what is not stored
 * again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "brannoc/version.h"
#include "common/cli_run.h"
#include "common/temp_folder.h"
#include "common/test_session.h"
#include "common/test_units.h"

namespace brannoc {
namespace {

namespace fs = std::filesystem;

using testing::CliRun;

// Unlike the other fixtures, this one copies no unit files itself; the tests that need units call
// CopyDemoUnitFiles first.
class Replay : public ::testing::Test {
  protected:
    CliRun Cli(const std::vector<std::string>& args) const {
        // The work folder is the run's current folder, so relative output lands there.
        return testing::RunCli(args, work.path());
    }

    // This returns a path to the saved page, not its contents.
    std::string Page(const std::string& name) const {
        return std::string(BRANNOC_TEST_DIR) + "/" + name;
    }

    std::string WriteFile(const std::string& name, const std::string& content) const {
        // The full path is returned, ready to be used as a page argument, and binary mode keeps
        // the content byte for byte.
        const std::string path = work.path() + name;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    testing::TempFolder work;
    testing::TempFolder data;
};

TEST_F(Replay, AMainMenuRoadEndsInAnEnrichedPageAndItsRecords) {
    const std::string address = "http://guild.quorvel-game.net/cgi-bin/mainmenu.cgi";
    // Without --out, the enriched page is written to stdout.
    const CliRun run =
        Cli({"replay", "--data-dir", data.path(), address, Page("pages/fixtures/mainmenu.html")});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    EXPECT_TRUE(
        run.out.starts_with("<HEAD><LINK REL=\"stylesheet\" "
                            "HREF=\"http://www.quorvel-game.net/images/mainmenu.css\">"));
    EXPECT_NE(run.out.find("href='prog:powerbreakdown'>Power Breakdown</a>"), std::string::npos);

    const std::string mage = data.path() + "MageRecords/guild/Dornwick(#347)/";
    const std::string copy = testing::ReadWholeFile(mage + "EveryPage/mainmenu.cgi.htm");
    // The stored copy equals stdout with its final newline replaced by CRLF.
    EXPECT_EQ(copy, run.out.substr(0, run.out.size() - 1) + "\r\n");
    // Both battle folders exist after a main menu even though no battle was seen.
    EXPECT_TRUE(fs::is_directory(mage + "Offense"));
    EXPECT_TRUE(fs::is_directory(mage + "Defense"));
    EXPECT_NE(
        run.err.find("[lblProgStatus] Server: guild     Mage: Dornwick(#347)     Turns Full: "),
        std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(mage + "Error.txt"));
}

TEST_F(Replay, AFailingMainMenuLeavesItsErrorFilesAndMessage) {
    std::string broken = testing::Fixture("pages/fixtures/mainmenu.html");
    // Changing the seven characters of "war.cgi" to "inn.cgi" is enough to make reading the main
    // menu fail.
    broken.replace(broken.find("war.cgi"), 7, "inn.cgi");
    const CliRun run =
        Cli({"replay", "--data-dir", data.path(), "--out", work.path() + "pages",
             "http://guild.quorvel-game.net/cgi-bin/build.cgi", WriteFile("build.html", "<p>b</p>"),
             "http://guild.quorvel-game.net/cgi-bin/mainmenu.cgi", WriteFile("mm.html", broken)});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // Before any mage is known the build page has no folder to go to; nothing breaks.
    EXPECT_TRUE(fs::exists(work.path() + "pages/build.html"));
    const std::string mage = data.path() + "MageRecords/guild/Dornwick(#347)/";
    // The message names the two error files that were left in the mage folder.
    EXPECT_NE(run.err.find("] Error - email ErrorMain.html and Error.txt to "), std::string::npos)
        << run.err;
    // The error log entry records the failing step, GetMain.
    EXPECT_NE(testing::ReadWholeFile(mage + "Error.txt").find(" GetMain-"), std::string::npos);
    EXPECT_TRUE(fs::exists(mage + "ErrorMain.html"));
    // The page is still written back and copied by the pipeline, without the box.
    const std::string shown = testing::ReadWholeFile(work.path() + "pages/mm.html");
    EXPECT_EQ(shown.find("prog:note"), std::string::npos);
    EXPECT_TRUE(fs::exists(mage + "EveryPage/mainmenu.cgi.htm"));
}

TEST_F(Replay, AStatusReportAfterTheMainMenuShowsTheBreakdownAndIncome) {
    // The unit files are copied so the power breakdown can know every unit; the next two checks
    // find no "not found" message.
    testing::CopyDemoUnitFiles(data.path());
    const CliRun run = Cli(
        {"replay", "--data-dir", data.path(), "--out", work.path() + "pages",
         "http://guild.quorvel-game.net/cgi-bin/mainmenu.cgi", Page("pages/fixtures/mainmenu.html"),
         "http://guild.quorvel-game.net/cgi-bin/report.cgi", Page("pages/fixtures/report.html"),
         "prog:powerbreakdown", Page("pages/fixtures/mainmenu.html")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("Not Found"), std::string::npos) << run.err;   // the units loaded
    EXPECT_EQ(run.err.find("not found."), std::string::npos) << run.err;  // and were all known

    const std::string report = testing::ReadWholeFile(work.path() + "pages/report.html");
    // The report gets the breakdown added, with its lines separated by CRLF.
    EXPECT_NE(report.find("<br /><br />Total Power: "), std::string::npos);
    EXPECT_NE(report.find("<br />\r\nArmy Power: "), std::string::npos);
    EXPECT_NE(report.find("<br /><br />Expected Geld Income: "), std::string::npos);
    // The link on the main menu shows the same breakdown in a box, one line per figure.
    EXPECT_NE(run.err.find("[Brannoc] Total Power: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(" | Unaccounted Power: "), std::string::npos) << run.err;
    EXPECT_TRUE(
        fs::exists(data.path() + "MageRecords/guild/Dornwick(#347)/EveryPage/report.cgi.htm"));
}

using testing::FilesIn;

TEST_F(Replay, AStoredDefenceIsAnnotatedArchivedOnceAndCatalogued) {
    testing::CopyDemoUnitFiles(data.path());
    const std::string server = "http://guild.quorvel-game.net/cgi-bin/";
    // The archived report is compared with the page shown: the unit links, a step after the
    // archive, are off.
    const std::vector<std::string> road = {"replay",
                                           "--set",
                                           "UnitLinks=0",
                                           "--data-dir",
                                           data.path(),
                                           "--out",
                                           work.path() + "pages",
                                           server + "mainmenu.cgi",
                                           Page("pages/fixtures/mainmenu.html"),
                                           server + "viewbattle.cgi?b=57",
                                           Page("battle/fixtures/battle.html")};
    const CliRun run = Cli(road);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("not found."), std::string::npos) << run.err;

    const std::string shown = testing::ReadWholeFile(work.path() + "pages/battle.html");
    // This cell and the loss line are the annotations added to the stored report.
    EXPECT_NE(shown.find("<td class=tdTwo>6 (150%)</td>"), std::string::npos);
    EXPECT_NE(shown.find("<BR>Dornwick (#347) lost 115,400 Net Power (<acronym "
                         "title='of 263,500 army power'"),
              std::string::npos);
    const std::string mage = data.path() + "MageRecords/guild/Dornwick(#347)/";
    // The every-page copy, the shown page and the archived defence are identical apart from the
    // final CRLF.
    EXPECT_EQ(testing::ReadWholeFile(mage + "EveryPage/viewbattle.cgib=57.htm"), shown + "\r\n");
    const std::vector<std::string> defence = FilesIn(mage + "Defense");
    ASSERT_EQ(defence.size(), 1u);
    // The archive file is named after the opponent.
    EXPECT_TRUE(defence[0].ends_with(" - Karth.htm")) << defence[0];
    EXPECT_EQ(testing::ReadWholeFile(mage + "Defense/" + defence[0]), shown + "\r\n");
    // The catalog holds the report's b value, 57, between spaces, followed by CRLF.
    EXPECT_EQ(testing::ReadWholeFile(mage + "BCatalog.txt"), " 57 \r\n");
    EXPECT_TRUE(FilesIn(mage + "Offense").empty());
    EXPECT_FALSE(fs::exists(mage + "Error.txt"));

    // Viewed again, in a later run: the report is shown the same and nothing more is stored.
    ASSERT_EQ(Cli(road).exitCode, 0);
    EXPECT_EQ(testing::ReadWholeFile(work.path() + "pages/battle.html"), shown);
    EXPECT_EQ(FilesIn(mage + "Defense").size(), 1u);
    EXPECT_EQ(testing::ReadWholeFile(mage + "BCatalog.txt"), " 57 \r\n");
}

TEST_F(Replay, AnAttackReportGoesToOffenseAndABrokenOneOnlyToTheErrorLog) {
    testing::CopyDemoUnitFiles(data.path());
    std::string mainMenu = testing::Fixture("pages/fixtures/mainmenu.html");
    std::string battle = testing::Fixture("battle/fixtures/battle.html");
    // The main menu's mage becomes the report's invader.
    battle.replace(battle.find("Dornwick (#347)</td>"), 15, "Karth (#211)");
    battle.replace(battle.find("Karth (#211)</td>"), 12, "Dornwick (#347)");
    std::string broken = battle;
    // Renaming the 21-character "<b>Assault Result</b>" heading is enough to make the report
    // unreadable as a battle.
    broken.replace(broken.find("<b>Assault Result</b>"), 21, "<b>Result</b>");
    const std::string server = "http://guild.quorvel-game.net/cgi-bin/";
    const CliRun run =
        Cli({"replay", "--set", "UnitLinks=0", "--data-dir", data.path(), "--out",
             work.path() + "pages", server + "mainmenu.cgi", WriteFile("mm.html", mainMenu),
             server + "siege.cgi", WriteFile("siege.html", battle), server + "pillage.cgi",
             WriteFile("pillage.html", broken)});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const std::string mage = data.path() + "MageRecords/guild/Dornwick(#347)/";
    const std::vector<std::string> offense = FilesIn(mage + "Offense");
    ASSERT_EQ(offense.size(), 1u);
    EXPECT_TRUE(offense[0].ends_with(" - Karth.htm")) << offense[0];
    // The attack is archived as shown, with CRLF added.
    EXPECT_EQ(testing::ReadWholeFile(mage + "Offense/" + offense[0]),
              testing::ReadWholeFile(work.path() + "pages/siege.html") + "\r\n");
    // The broken report stays as the game sent it and leaves one error line.
    EXPECT_EQ(testing::ReadWholeFile(work.path() + "pages/pillage.html"), broken);
    // The broken report gets no every-page copy, unlike the pages that were read successfully.
    EXPECT_FALSE(fs::exists(mage + "EveryPage/pillage.cgi.htm"));
    const std::string errors = testing::ReadWholeFile(mage + "Error.txt");
    // The error line names the step and ends with the page's path and full address.
    EXPECT_NE(errors.find(" DocumentComplete "), std::string::npos);
    EXPECT_NE(errors.find("/pillage.cgi " + server + "pillage.cgi\r\n"), std::string::npos)
        << errors;
    // Neither report added a catalog entry.
    EXPECT_FALSE(fs::exists(mage + "BCatalog.txt"));
}

TEST_F(Replay, ProgramLinksAreCarriedOutAndCancelled) {
    // A prog: link carries out its action and is then cancelled, so nothing is shown on stdout.
    const CliRun run = Cli({"replay", "--data-dir", data.path(), "--game-domain", "example.test",
                            "prog:special", WriteFile("x.html", "<p>x</p>")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("[Brannoc] You hear that Grelda?  DIE!"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("cancelled"), std::string::npos);
    EXPECT_EQ(run.out, "");
}

TEST_F(Replay, RefusesToRunOnBadArguments) {
    // Runs with no arguments, an unknown subcommand, a lone address, an option without its value,
    // or an unknown option are refused with 2 before any page is read.
    EXPECT_EQ(Cli({}).exitCode, 2);
    EXPECT_EQ(Cli({"play"}).exitCode, 2);
    EXPECT_EQ(Cli({"replay", "http://x/"}).exitCode, 2);
    EXPECT_EQ(Cli({"replay", "--data-dir"}).exitCode, 2);
    EXPECT_EQ(Cli({"replay", "--bogus", "a", "b"}).exitCode, 2);

    // A page file that cannot be read, whether missing or a folder, ends the run with 1.
    const CliRun missing = Cli({"replay", "--data-dir", data.path(), "http://x/", "/no/such/file"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("cannot read /no/such/file"), std::string::npos);

    const CliRun folder = Cli({"replay", "--data-dir", data.path(), "http://x/", work.path()});
    EXPECT_EQ(folder.exitCode, 1) << folder.err;
    EXPECT_NE(folder.err.find("cannot read " + work.path()), std::string::npos) << folder.err;

    // An unknown window command is refused with 2, and the message names it.
    const CliRun unknown = Cli({"replay", "--data-dir", data.path(), "--command", "mnuBogus"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.err.find("no such command mnuBogus"), std::string::npos) << unknown.err;
}

TEST_F(Replay, WindowCommandsRunBetweenPagesAndTakeTheGivenAnswers) {
    const std::string mainMenu = "http://guild.quorvel-game.net/cgi-bin/mainmenu.cgi";
    // The options run in the order given: mnuAbout runs before the first page, and the --answer
    // just before prog:note supplies the text for that link's prompt.
    const CliRun run =
        Cli({"replay", "--data-dir", data.path(), "--out", work.path() + "pages", "--command",
             "mnuAbout", mainMenu, Page("pages/fixtures/mainmenu.html"), "--answer",
             "Raid the east", "prog:note", WriteFile("x.html", "<p>x</p>"), mainMenu,
             WriteFile("again.html", testing::Fixture("pages/fixtures/mainmenu.html"))});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find(std::string("Brannoc version:  ") + kBrannocVersion), std::string::npos)
        << run.err;
    // The note box got the scripted answer, and the next main menu shows it.
    const std::string again = testing::ReadWholeFile(work.path() + "pages/again.html");
    EXPECT_NE(again.find("Raid the east"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace brannoc
