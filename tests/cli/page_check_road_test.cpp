// brannoc-cli check over saved copies of the demo game's pages, as the game sends them and
// with the changed layout of a new version.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "brannoc/version.h"
#include "common/cli_run.h"
#include "common/temp_folder.h"
#include "common/test_units.h"
#include "demo/game_routes.h"

namespace brannoc {
namespace {

namespace fs = std::filesystem;

using testing::CliRun;

// The demo's guild pages that a feature reads, by the name of their copy.
const std::map<std::string, std::pair<std::string, std::string>> kPages = {
    {"mainmenu.cgi.htm", {"mainmenu.cgi", ""}},
    {"report.cgi.htm", {"report.cgi", ""}},
    {"swords.cgi.htm", {"swords.cgi", ""}},
    {"spawning.cgi.htm", {"spawning.cgi", ""}},
    {"hero.cgi.htm", {"hero.cgi", ""}},
    {"useitem.cgi.htm", {"useitem.cgi", ""}},
    {"sellitem.cgi.htm", {"sellitem.cgi", ""}},
    {"siege.cgi.htm", {"siege.cgi", ""}},
    {"viewbattle.cgib=4117.htm", {"viewbattle.cgi", "4117"}},
};

// Each test gets its own work and units folders, so saved pages, reports and copied unit files
// never carry over from one test to the next.
class PageCheckRoad : public ::testing::Test {
  protected:
    // The demo unit files are copied before any test body runs, so every check has units to read,
    // and the changed-layout test can compare this listing with the one left afterwards.
    PageCheckRoad() { testing::CopyDemoUnitFiles(units.path()); }

    // The demo's pages saved into a folder as Brannoc names its copies.
    std::string SavePages(const std::string& name, bool changedLayout) const {
        // The trailing slash lets each copy's file name be appended directly; work.path() is
        // joined to name the same way, so it already ends in a separator.
        const std::string folder = work.path() + name + "/";
        fs::create_directories(folder);
        // Each entry gives the copy's file name, the script and an optional b value;
        // "viewbattle.cgib=4117.htm" becomes a GET of /cgi-bin/viewbattle.cgi with b=4117.
        for (const auto& [file, script] : kPages) {
            demo::DemoRequest request{
                "GET", "guild.localhost:8080", "/cgi-bin/" + script.first, {}};
            // An empty second value means the request carries no parameter, as for every entry but
            // viewbattle.
            if (!script.second.empty()) {
                request.params["b"] = script.second;
            }
            // The changedLayout flag is passed straight to the demo responder, so one call per
            // page yields either the usual layout or the new one.
            const demo::DemoResponse page =
                demo::Respond(request, "localhost:8080", {}, changedLayout);
            // Binary mode writes the body byte for byte, with no newline translation that could
            // alter what the check reads.
            std::ofstream(folder + file, std::ios::binary) << page.body;
        }
        return folder;
    }
    // The subcommand, units folder and game domain are prepended, so callers pass only their own
    // options and folder; args is taken by value, so the caller's vector stays untouched.
    CliRun Check(std::vector<std::string> args) const {
        args.insert(args.begin(),
                    {"check", "--units", units.path(), "--game-domain", "localhost:8080"});
        return testing::RunCli(args, work.path());
    }
    // The rows of the table that say a feature was not added.
    static std::vector<std::string> NotAdded(const std::string& table) {
        // Only rows holding "  not added: " are kept, and the path before the first double space
        // is cut to its file name: "/tmp/a/changed/hero.cgi.htm  the hero forecast  not added:
        // 'Skills' not found" becomes "hero.cgi.htm  the hero forecast  not added: 'Skills' not
        // found".
        std::vector<std::string> rows;
        std::istringstream lines(table);
        for (std::string line; std::getline(lines, line);) {
            if (line.find("  not added: ") != std::string::npos) {
                rows.push_back(fs::path(line.substr(0, line.find("  "))).filename().string() +
                               line.substr(line.find("  ")));
            }
        }
        return rows;
    }

    testing::TempFolder work;
    testing::TempFolder units;
};

TEST_F(PageCheckRoad, TheDemosPagesHaveEveryFeatureAdded) {
    const CliRun run = Check({SavePages("normal", false)});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(NotAdded(run.out).empty()) << run.out;
    for (const char* row :
         {"mainmenu.cgi.htm  the main menu box  added",
          "report.cgi.htm  the power breakdown  added",
          "swords.cgi.htm  the recruiting notes  added",
          "spawning.cgi.htm  the recruiting notes  added", "hero.cgi.htm  the hero forecast  added",
          "useitem.cgi.htm  the item shares  added", "sellitem.cgi.htm  the item shares  added",
          "siege.cgi.htm  the battle annotations  added", "siege.cgi.htm  the archive  added",
          "viewbattle.cgib=4117.htm  the battle annotations  added",
          "viewbattle.cgib=4117.htm  the archive  added"}) {
        // The leading "/" anchors the match at the start of a file name and the trailing newline
        // at the end of the row, so "report.cgi.htm" cannot match inside a longer name and "added"
        // cannot be the start of a longer status.
        EXPECT_NE(run.out.find(std::string("/") + row + "\n"), std::string::npos) << row;
    }
}

TEST_F(PageCheckRoad, TheChangedLayoutNamesExactlyTheFeaturesItBreaks) {
    const std::string report = work.path() + "report.txt";
    // The unit folder is listed before the check runs, so the listing taken afterwards shows
    // whether anything was written there.
    std::vector<std::string> unitFiles = testing::FilesIn(units.path());
    const CliRun run = Check({"--report", report, SavePages("changed", true)});
    // Exit code 1 marks a completed check in which some feature was not added; the normal layout
    // gives 0 and refused arguments give 2.
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    // The comparison is exact, so any other failing feature, or one of these three passing,
    // changes the vector and fails the test.
    EXPECT_EQ(NotAdded(run.out),
              (std::vector<std::string>{
                  "hero.cgi.htm  the hero forecast  not added: 'Skills' not found",
                  "spawning.cgi.htm  the recruiting notes  not added: 'Your Bid' not found",
                  "swords.cgi.htm  the recruiting notes  not added: 'Your Bid' not found"}))
        << run.out;

    // The report holds the version, the checks and the failing pages as they came.
    const std::string text = testing::ReadWholeFile(report);
    EXPECT_NE(text.find(std::string("Version: ") + kBrannocVersion), std::string::npos);
    EXPECT_NE(text.find("The recruiting notes: failing\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("The power breakdown: working\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("The item shares: working\r\n"), std::string::npos) << text;
    // These texts come from the changed pages, where the checks looked for 'Your Bid' and
    // 'Skills', showing that the failing pages are kept in the report.
    EXPECT_NE(text.find("<th>Your Offer</th>"), std::string::npos);
    EXPECT_NE(text.find("<td class=label>Talents</td>"), std::string::npos);
    // Nothing was written beside the unit files the check read.
    std::vector<std::string> after = testing::FilesIn(units.path());
    // Both listings are sorted because FilesIn's order is not relied on.
    std::ranges::sort(unitFiles);
    std::ranges::sort(after);
    EXPECT_EQ(after, unitFiles);
}

TEST_F(PageCheckRoad, AFolderThatCantBeReadOrNoFolderIsRefused) {
    // No folder, a folder that does not exist, and an unknown option are each refused with exit
    // code 2 rather than the 1 of a failed check.
    EXPECT_EQ(Check({}).exitCode, 2);
    EXPECT_EQ(Check({work.path() + "missing"}).exitCode, 2);
    EXPECT_EQ(Check({"--colour", work.path()}).exitCode, 2);
}

}  // namespace
}  // namespace brannoc
