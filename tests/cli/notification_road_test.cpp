// brannoc-cli roads with desktop notifications: a headless run writes each one asked for as a
// line on standard error.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/cli_run.h"
#include "common/temp_folder.h"
#include "common/test_units.h"

namespace brannoc {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAttacked = "[Notification] Dornwick (#347) was attacked by Karth (#211)\n";

class NotificationRoad : public ::testing::Test {
  protected:
    NotificationRoad() { testing::CopyDemoUnitFiles(data.path()); }
    // The main menu, then the stored report of Karth's attack on Dornwick viewed twice.
    testing::CliRun MainMenuAndDefenceTwice(const std::vector<std::string>& settings) const {
        const std::string guild = "http://guild.quorvel-game.net/cgi-bin/";
        const std::string report = std::string(BRANNOC_TEST_DIR) + "/battle/fixtures/battle.html";
        std::vector<std::string> args{"replay", "--data-dir", data.path(), "--out",
                                      work.path() + "pages"};
        args.insert(args.end(), settings.begin(), settings.end());
        args.insert(args.end(),
                    {guild + "mainmenu.cgi",
                     std::string(BRANNOC_TEST_DIR) + "/pages/fixtures/mainmenu.html",
                     guild + "viewbattle.cgi?b=57", report, guild + "viewbattle.cgi?b=57", report});
        return testing::RunCli(args, work.path());
    }
    std::size_t DefenceFiles() const {
        const std::string folder = data.path() + "MageRecords/guild/Dornwick(#347)/Defense";
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {}));
    }
    static std::size_t Count(const std::string& text, const std::string& part) {
        std::size_t count = 0;
        for (std::size_t at = text.find(part); at != std::string::npos;
             at = text.find(part, at + 1)) {
            ++count;
        }
        return count;
    }

    testing::TempFolder work;
    testing::TempFolder data;
};

TEST_F(NotificationRoad, TheFirstViewOfADefenceIsNotifiedAndTheSecondIsNot) {
    const testing::CliRun run = MainMenuAndDefenceTwice({});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Count(run.err, kAttacked), 1u) << run.err;
    EXPECT_EQ(DefenceFiles(), 1u);
    // The main menu's forecast was scheduled once, for a moment the run does not live to see.
    EXPECT_EQ(Count(run.err, "[Notification at "), 1u) << run.err;
    EXPECT_NE(run.err.find("] Dornwick (#347): turns are full\n"), std::string::npos) << run.err;
}

// Two stored reports of attacks in one run (well within a minute): the second is told in the
// first one's place, and the line says so.
TEST_F(NotificationRoad, ASecondAttackWithinAMinuteIsToldInThePlaceOfTheFirst) {
    const std::string guild = "http://guild.quorvel-game.net/cgi-bin/";
    const std::string report = std::string(BRANNOC_TEST_DIR) + "/battle/fixtures/battle.html";
    const testing::CliRun run = testing::RunCli(
        {"replay", "--data-dir", data.path(), "--out", work.path() + "pages",
         guild + "mainmenu.cgi", std::string(BRANNOC_TEST_DIR) + "/pages/fixtures/mainmenu.html",
         guild + "viewbattle.cgi?b=57", report, guild + "viewbattle.cgi?b=58", report},
        work.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::size_t first = run.err.find(kAttacked);
    const std::size_t second =
        run.err.find("[Notification replacing] 2 new attacks on Dornwick (#347)\n");
    EXPECT_NE(first, std::string::npos) << run.err;
    EXPECT_NE(second, std::string::npos) << run.err;
    EXPECT_LT(first, second);
}

TEST_F(NotificationRoad, SwitchedOffThereIsNoNotificationButTheReportIsStillArchived) {
    const testing::CliRun run = MainMenuAndDefenceTwice(
        {"--set", "AttackNotification=0", "--set", "TurnsFullNotification=off"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("[Notification"), std::string::npos) << run.err;
    EXPECT_EQ(DefenceFiles(), 1u);
}

}  // namespace
}  // namespace brannoc
