// brannoc-cli roads of the unit files bar: one line for the bar where the window shows it,
// and no box per unit.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "common/cli_run.h"
#include "common/temp_folder.h"
#include "common/test_units.h"

namespace brannoc {
namespace {

using testing::CliRun;

constexpr const char* kGuild = "http://guild.quorvel-game.net/cgi-bin/";

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

class UnitFilesRoad : public ::testing::Test {
  protected:
    static std::string Fixture(const char* name) {
        return testing::CliPath(std::string(BRANNOC_TEST_DIR) + "/" + name);
    }
    // The main menu, then the recruiting page, the status report and a battle report, then the
    // recruiting page again.
    CliRun Replay(const std::string& recruiting = Fixture("pages/fixtures/swords.html")) const {
        std::vector<std::string> args = {"replay", "--data-dir", data.path()};
        for (const auto& [script, file] :
             {std::pair{"mainmenu.cgi", Fixture("pages/fixtures/mainmenu.html")},
              {"swords.cgi", recruiting},
              {"report.cgi", Fixture("pages/fixtures/report.html")},
              {"viewbattle.cgi?b=7", Fixture("battle/fixtures/battle.html")},
              {"swords.cgi", recruiting}}) {
            args.push_back(kGuild + std::string(script));
            args.push_back(file);
        }
        return testing::RunCli(args, work.path());
    }

    testing::TempFolder work;
    testing::TempFolder data;
};

// Without unit files (and no game to download them from), the bar is one line at the start;
// the pages name no unit and show no unit figure.
TEST_F(UnitFilesRoad, WithoutUnitFilesTheBarIsOneLineAndNoPageAsks) {
    const CliRun run = Replay();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Count(run.err, "[Unit files] "), 1u) << run.err;
    EXPECT_EQ(Count(run.err,
                    "[Unit files] The unit files are missing, so unit figures are not "
                    "shown [Download now]\n"),
              1u)
        << run.err;
    EXPECT_EQ(Count(run.err, "not found."), 0u) << run.err;
    EXPECT_EQ(Count(run.out, "NP)</acronym>"), 0u);
    EXPECT_EQ(Count(run.out, "Army Power:"), 0u);
    EXPECT_EQ(Count(run.out, "Total Power:"), 1u);
}

// With the unit files, a unit they lack (offered on the recruiting page, visited twice) is
// named once, and the bar lists it.
TEST_F(UnitFilesRoad, AnUnknownUnitIsNamedOnceAndTheBarListsIt) {
    testing::CopyDemoUnitFiles(data.path());
    std::string offers = testing::Fixture("pages/fixtures/swords.html");
    offers.replace(offers.find(">Archers<"), 9, ">Glimmerwyrms<");
    const std::string recruiting = work.path() + "swords.html";
    std::ofstream(recruiting, std::ios::binary) << offers;
    const CliRun run = Replay(testing::CliPath(recruiting));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Count(run.err, "not found."), 1u) << run.err;
    EXPECT_EQ(Count(run.err, "] Glimmerwyrm not found.\n"), 1u) << run.err;
    EXPECT_EQ(Count(run.err, "[Unit files] "), 1u) << run.err;
    EXPECT_EQ(Count(run.err,
                    "[Unit files] These units are not in the unit files: Glimmerwyrm "
                    "[Download again]\n"),
              1u)
        << run.err;
    // Both offers of both visits keep their notes (the unknown one's of 0 NP).
    EXPECT_EQ(Count(run.out, "NP)</acronym>"), 4u);
}

}  // namespace
}  // namespace brannoc
