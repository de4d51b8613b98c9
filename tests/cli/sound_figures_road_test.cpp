// brannoc-cli roads through a report with a lone loss line, a defence by a mage of a very long
// name, and page playback from a mage's folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/cli_run.h"
#include "common/temp_folder.h"
#include "common/test_units.h"

namespace brannoc {
namespace {

namespace fs = std::filesystem;

constexpr const char* kGuild = "http://guild.quorvel-game.net/cgi-bin/";

void Replace(std::string& page, const std::string& from, const std::string& to) {
    const auto at = page.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    page.replace(at, from.size(), to);
}

using testing::FilesIn;

class SoundFiguresRoad : public ::testing::Test {
  protected:
    SoundFiguresRoad() { testing::CopyDemoUnitFiles(data.path()); }
    // Runs the road after the main menu of Dornwick (#347); the exit code, and stderr in err.
    int Cli(const std::vector<std::string>& steps) {
        // Archived reports are compared with the pages shown: the unit links, a step after the
        // archive, are off.
        std::vector<std::string> args = {"replay",
                                         "--set",
                                         "UnitLinks=0",
                                         "--data-dir",
                                         data.path(),
                                         "--out",
                                         work.path() + "pages",
                                         kGuild + std::string("mainmenu.cgi"),
                                         Fixture("pages/fixtures/mainmenu.html")};
        args.insert(args.end(), steps.begin(), steps.end());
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

// No ally line, no mage number in the note, and one loss line after "Assault Result": the
// line gets its figure, and the summary counts it.
TEST_F(SoundFiguresRoad, ALoneLossLineAfterTheResultIsCounted) {
    std::string report = testing::ReadWholeFile(Fixture("battle/fixtures/battle.html"));
    const std::string engage = "The Armies Engage</span></p>\n";
    const auto from = report.find(engage) + engage.size();
    report.replace(from, report.find("<img") - from,
                   "<p><b>Assault Note</b>: the walls hold.</p>\n<p><b>Assault Result</b></p>\n"
                   "<p>Dornwick (#347)'s 25 Pikemen are slain in it.</p>\n");
    ASSERT_EQ(Cli({kGuild + std::string("viewbattle.cgi?b=58"), WriteFile("view.html", report)}), 0)
        << err;
    const std::string shown = testing::ReadWholeFile(work.path() + "pages/view.html");
    // 25 Pikemen of 35 net power each, 25 of the stack of 900.
    EXPECT_NE(shown.find("slain in it. (<acronym title='2.78% of stack, '"), std::string::npos)
        << shown;
    EXPECT_NE(shown.find(">875 NP</acronym>)"), std::string::npos);
    EXPECT_NE(shown.find("Dornwick (#347) lost 875 Net Power"), std::string::npos);
    EXPECT_NE(shown.find("Karth (#211) lost 0 Net Power"), std::string::npos);
    EXPECT_EQ(FilesIn(Mage() + "Defense").size(), 1u);
    EXPECT_EQ(testing::ReadWholeFile(Mage() + "BCatalog.txt"), " 58 \r\n");
}

// An opponent's name too long for a file name: the defence is still stored, and catalogued
// only with its file there; a second view stores nothing more.
TEST_F(SoundFiguresRoad, ADefenceByAMageOfAVeryLongNameIsStoredOnce) {
    std::string report = testing::ReadWholeFile(Fixture("battle/fixtures/battle.html"));
    Replace(report, "Karth (#211)</td>", std::string(300, 'K') + " (#211)</td>");
    const std::vector<std::string> road = {kGuild + std::string("viewbattle.cgi?b=57"),
                                           WriteFile("view.html", report)};
    ASSERT_EQ(Cli(road), 0) << err;
    const std::vector<std::string> stored = FilesIn(Mage() + "Defense");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_TRUE(stored[0].find(" - KKKKKKKKKK") != std::string::npos) << stored[0];
    EXPECT_LE(stored[0].size(), 255u);
    EXPECT_EQ(testing::ReadWholeFile(Mage() + "Defense/" + stored[0]),
              testing::ReadWholeFile(work.path() + "pages/view.html") + "\r\n");
    EXPECT_EQ(testing::ReadWholeFile(Mage() + "BCatalog.txt"), " 57 \r\n");

    ASSERT_EQ(Cli(road), 0) << err;
    EXPECT_EQ(FilesIn(Mage() + "Defense").size(), 1u);
    EXPECT_EQ(testing::ReadWholeFile(Mage() + "BCatalog.txt"), " 57 \r\n");
}

// A folder outside "MageRecords" is refused with a box; a mage's folder is played, and the mage
// left writes its history into its own folder.
TEST_F(SoundFiguresRoad, PlaybackPlaysOnlyAMagesFolderAndTheMageLeftKeepsItsHistory) {
    const std::string numo = data.path() + "MageRecords/guild/Numo(#5)/";
    fs::create_directories(numo + "EveryPage");
    const std::string outside = data.path() + "x/";
    fs::create_directories(outside);
    ASSERT_EQ(Cli({"--answer", "guild", "--answer", "../../x", "--command", "mnuEveryPage",
                   "--answer", "guild", "--answer", "Numo(#5)", "--command", "mnuEveryPage"}),
              0)
        << err;
    EXPECT_NE(err.find("[Brannoc] Play from EveryPage plays the saved pages of a mage's folder "
                       "below MageRecords. guild/../../x is not such a folder."),
              std::string::npos)
        << err;
    EXPECT_TRUE(fs::is_empty(outside));

    const std::string history = testing::ReadWholeFile(Mage() + "History.txt");
    EXPECT_EQ(std::count(history.begin(), history.end(), '\n'), 1) << history;
    EXPECT_NE(history.find(",1234,120,250000,3,"), std::string::npos) << history;
    EXPECT_EQ(testing::ReadWholeFile(Mage() + "Info.txt"), "\"Dornwick\",347,,,\"guild\",\r\n");
    EXPECT_FALSE(fs::exists(numo + "History.txt"));
    EXPECT_FALSE(fs::exists(numo + "Info.txt"));
}

}  // namespace
}  // namespace brannoc
