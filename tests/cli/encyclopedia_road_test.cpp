// brannoc-cli roads of the encyclopedia commands against a running demo game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/cli_run.h"
#include "common/temp_folder.h"
#include "demo/demo_game.h"
#include "encyclopedia/unit_database.h"

namespace brannoc {
namespace {

namespace fs = std::filesystem;

using testing::CliRun;

// Each test gets fresh work and data folders, while one demo game serves the whole suite. A test
// must therefore rely only on what it downloads into its own data folder, never on what an earlier
// test left behind.
class EncyclopediaRoad : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite, so the game is started a single time and every
    // test reads its GameDomain().
    static void SetUpTestSuite() {
        game_ = std::make_unique<demo::DemoGame>();
        game_->Start();
    }
    // Destroying the game after the last test stops it and leaves the static pointer null.
    static void TearDownTestSuite() { game_.reset(); }

    // Passes this test's work folder to RunCli, so whatever the CLI writes relative to it stays in
    // the temporary folder.
    CliRun Cli(const std::vector<std::string>& args) const {
        return testing::RunCli(args, work.path());
    }
    // Joins by plain concatenation, so it relies on data.path() ending in a separator, as every
    // path built in these tests does.
    std::string File(const std::string& name) const {
        return testing::ReadWholeFile(data.path() + name);
    }

    static std::unique_ptr<demo::DemoGame> game_;
    testing::TempFolder work;
    testing::TempFolder data;
};

// The static member needs this one definition outside the class, and it stays null until
// SetUpTestSuite runs.
std::unique_ptr<demo::DemoGame> EncyclopediaRoad::game_;

// Downloads the units into an empty data folder and compares each unit file byte for byte with the
// demo's own copy.
TEST_F(EncyclopediaRoad, GetUnitsRebuildsTheUnitFilesFromTheGamesEncyclopedia) {
    const CliRun run = Cli({"replay", "--data-dir", data.path(), "--game-domain",
                            game_->GameDomain(), "--command", "mnuGetUnits"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const char* fileName : UnitFileNames) {
        EXPECT_EQ(File(fileName), testing::Fixture(std::string("../demo/data/") + fileName))
            << fileName;
    }
    EXPECT_NE(run.err.find("[lblStatus] Get Units: 30 pages"), std::string::npos) << run.err;
    // Only the first start, before any unit file existed, warned.
    EXPECT_EQ(run.err.find("EradicationUnit.txt Not Found"), std::string::npos) << run.err;
}

// The first start without unit files asks once; Yes (the replay's answer) downloads them from
// the game's encyclopedia, and the battle page then shows its figures.
TEST_F(EncyclopediaRoad, TheFirstStartOffersTheDownloadAndTakesIt) {
    // mnuLogin on an empty data folder is what brings up both the missing-file warning and the
    // download question.
    const CliRun run = Cli({"replay", "--data-dir", data.path(), "--game-domain",
                            game_->GameDomain(), "--command", "mnuLogin"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Counts every match by searching again from one past the last hit, so a text printed twice
    // gives 2 and fails the exactly-once checks below.
    const auto asked = [&run](const std::string& text) {
        std::size_t count = 0;
        for (std::size_t at = run.err.find(text); at != std::string::npos;
             at = run.err.find(text, at + 1)) {
            ++count;
        }
        return count;
    };
    EXPECT_EQ(asked("Download the encyclopedia now?"), 1u) << run.err;
    EXPECT_EQ(asked("[AscendantUnit.txt Not Found] When you are fully logged in please Update "
                    "Unit Files from the Encyclopedia."),
              1u)
        << run.err;
    EXPECT_NE(run.err.find("[lblStatus] Get Units: 30 pages"), std::string::npos) << run.err;
    for (const char* fileName : UnitFileNames) {
        EXPECT_EQ(File(fileName), testing::Fixture(std::string("../demo/data/") + fileName))
            << fileName;
    }
}

TEST_F(EncyclopediaRoad, EveryCommandRunsInTheOrderGivenAndOutputencycSeesTheNewUnits) {
    // The --answer is queued before mnuCustom, which takes it as its input, so outputencyc has to
    // see the units that mnuGetUnits wrote earlier in the same run.
    const CliRun run =
        Cli({"replay", "--data-dir", data.path(), "--game-domain", game_->GameDomain(), "--command",
             "mnuGetSpells", "--command", "mnuGetItems", "--command", "mnuGetHeros", "--command",
             "mnuGetBuildings", "--command", "mnuGetUnits", "--answer", "outputencyc", "--command",
             "mnuCustom"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const char* name :
         {"AscendantSpells.txt", "VerdantSpells.txt", "ArtifactItems.txt", "ScrollItems.txt",
          "WarriorHeros.txt", "MageHeros.txt", "Buildings.txt", "PlainUnit.txt"}) {
        EXPECT_TRUE(fs::exists(data.path() + name)) << name;
    }
    // None of the downloads before it may leave a spell file reported as missing.
    EXPECT_EQ(run.err.find("Spells.txt Not Found"), std::string::npos) << run.err;
    // Encyc.htm must begin with the row for index 0, hold the row for index 29 and end with a CRLF
    // after the closing tag.
    const std::string table = File("Encyc.htm");
    EXPECT_TRUE(table.starts_with("<html><body><table border=1><tr><td>0</td><td>Angel</td>"))
        << table;
    EXPECT_NE(table.find("<td>29</td><td>Giant Spider</td>"), std::string::npos);
    EXPECT_TRUE(table.ends_with("</tr></body></html>\r\n"));
}

// Each kind's command writes its page from the files the downloads wrote: without the files it
// names the download; with them a row per entry, the demo's texts as text.
TEST_F(EncyclopediaRoad, EachKindsCommandWritesItsPage) {
    // Each pair is a command and the page it writes into the data folder.
    const std::vector<std::pair<const char*, const char*>> pages = {
        {"mnuEncUnits", "UnitsTable.html"},
        {"mnuEncSpells", "SpellsTable.html"},
        {"mnuEncBuildings", "BuildingsTable.html"},
        {"mnuEncItems", "ItemsTable.html"},
        {"mnuEncHeroes", "HeroesTable.html"}};
    // The first run has no downloads, so every page is written while its files are absent.
    std::vector<std::string> before = {"replay", "--data-dir", data.path(), "--game-domain",
                                       game_->GameDomain()};
    for (const auto& [command, page] : pages) {
        before.insert(before.end(), {"--command", command});
    }
    CliRun run = Cli(before);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Without the item files the page names the download to run, with its quotes escaped as HTML
    // entities.
    EXPECT_NE(File("ItemsTable.html").find("with the command &quot;Get Items&quot; (mnuGetItems)"),
              std::string::npos);
    EXPECT_NE(File("HeroesTable.html").find("<span id=\"shown\">0</span>"), std::string::npos);

    // The second run uses the same data folder, downloads all five kinds first in this order, and
    // only then writes the pages.
    std::vector<std::string> after = {
        "replay",      "--data-dir",  data.path(),   "--game-domain", game_->GameDomain(),
        "--command",   "mnuGetUnits", "--command",   "mnuGetSpells",  "--command",
        "mnuGetItems", "--command",   "mnuGetHeros", "--command",     "mnuGetBuildings"};
    for (const auto& [command, page] : pages) {
        after.insert(after.end(), {"--command", command});
    }
    run = Cli(after);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The window was sent to each page in turn.
    EXPECT_NE(run.err.find("HeroesTable.html"), std::string::npos) << run.err;
    const std::vector<std::pair<const char*, const char*>> rows = {
        {"UnitsTable.html", "<td>Giant Spider</td>"},
        {"SpellsTable.html", "<td>Ascendant</td>"},
        {"BuildingsTable.html", "<span id=\"shown\">"},
        {"ItemsTable.html", "<td>Orb of Dawn</td><td>Artifact</td>"},
        {"HeroesTable.html", "<td>Brom</td><td>Warrior</td>"}};
    // Each page must now hold a known row and no element with the id of the missing-files notice.
    for (const auto& [page, row] : rows) {
        const std::string html = File(page);
        EXPECT_NE(html.find(row), std::string::npos) << page;
        EXPECT_EQ(html.find("id=\"missing\""), std::string::npos) << page;
    }
    EXPECT_NE(File("UnitsTable.html").find("<span id=\"shown\">30</span> of 30 entries"),
              std::string::npos);
}

TEST_F(EncyclopediaRoad, AnUnreachableEncyclopediaLeavesTheFilesAsTheyWere) {
    // Writes content the download would not produce, so the check at the end proves the file was
    // left untouched.
    std::ofstream(data.path() + "PlainUnit.txt", std::ios::binary) << "\r\n";
    // Start returns the port, and the game is destroyed at the end of the block, so nothing is
    // expected to answer there when the CLI runs.
    int closedPort = 0;
    {
        demo::DemoGame gone;
        closedPort = gone.Start();
    }
    const CliRun run = Cli({"replay", "--data-dir", data.path(), "--game-domain",
                            "localhost:" + std::to_string(closedPort), "--command", "mnuGetUnits"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The failure is reported, and the run still exits 0.
    EXPECT_NE(run.err.find("[Brannoc] Page Unreachable"), std::string::npos) << run.err;
    EXPECT_EQ(File("PlainUnit.txt"), "\r\n");
    // The failed download creates no other unit file.
    EXPECT_FALSE(fs::exists(data.path() + "AscendantUnit.txt"));
}

}  // namespace
}  // namespace brannoc
