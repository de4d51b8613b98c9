// brannoc-cli roads of the saved logins and the diagnostics commands.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/cli_run.h"
#include "common/test_session.h"

namespace brannoc {
namespace {

namespace fs = std::filesystem;

using testing::CliRun;

bool AnyFileHolds(const std::string& folder, const std::string& text) {
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in), {}};
            if (bytes.find(text) != std::string::npos) {
                return true;
            }
        }
    }
    return false;
}

const std::string kLoginPage =
    "<form method=post action=login.pl><table><tr><td>Mage Name</td><td><input name=mage>"
    "</td></tr><tr><td>Password</td><td><input type=password name=password value=\"\"></td>"
    "</tr></table></form>";

class SavedLoginReplay : public ::testing::Test {
  protected:
    SavedLoginReplay() {
        fs::create_directories(data.path() + "MageRecords");
        loginFile = work.path() + "login.htm";
        std::ofstream(loginFile, std::ios::binary) << kLoginPage;
    }

    CliRun Cli(const std::vector<std::string>& args) const {
        return testing::RunCli(args, work.path());
    }

    testing::TempFolder work;
    testing::TempFolder data;
    std::string loginFile;
};

TEST_F(SavedLoginReplay, ASavedGuildLoginFillsOnlyTheGuildLoginPage) {
    const CliRun run =
        Cli({"replay", "--data-dir", data.path(), "--answer", "Dornwick", "--answer", "s3cr\"et",
             "--command", "mnuSaveGuild", "http://guild.quorvel-game.net/cgi-bin/login.pl",
             loginFile, "http://evil.test/cgi-bin/login.pl", loginFile, "--command", "mnuDebugSave",
             "--command", "mnuDebugString"});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const std::string css =
        "<HEAD><LINK REL=\"stylesheet\" "
        "HREF=\"http://www.quorvel-game.net/images/mainmenu.css\"></HEAD>";
    const std::string filled =
        "<form method=post action=login.pl><table><tr><td>Mage Name</td><td><input name=mage "
        "value=\"Dornwick\"></td></tr><tr><td>Password</td><td><input type=password "
        "name=password value=\"s3cr&quot;et\"></td></tr></table></form>";
    EXPECT_EQ(run.out, css + filled + "\n" + css + kLoginPage + "\n");

    EXPECT_NE(run.err.find("[Brannoc] Guild Mage Name to save:  -> Dornwick\n"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("[Brannoc] Guild Password to save:  -> (hidden)\n"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("[String Debug] "), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("s3cr"), std::string::npos) << run.err;

    EXPECT_EQ(testing::ReadWholeFile(data.path() + "MageRecords/debug.htm"),
              css + kLoginPage + "\r\n");
    EXPECT_FALSE(AnyFileHolds(data.path(), "s3cr"));
}

TEST_F(SavedLoginReplay, PagesWrittenToTheOutputFolderLeaveTheLoginsOut) {
    const CliRun run =
        Cli({"replay", "--data-dir", data.path(), "--out", work.path() + "pages", "--answer",
             "Apprentia", "--answer", "s3cret", "--command", "mnuSaveApp",
             "http://app.quorvel-game.net/cgi-bin/login.pl", loginFile});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("holds the page without its filled-in logins"), std::string::npos);
    const std::string page = testing::ReadWholeFile(work.path() + "pages/login.htm");
    EXPECT_NE(page.find(kLoginPage), std::string::npos);
    EXPECT_FALSE(AnyFileHolds(work.path(), "s3cret"));
    EXPECT_FALSE(AnyFileHolds(data.path(), "s3cret"));
}

TEST_F(SavedLoginReplay, PlaybackServesTheSavedCopiesOfTheChosenMage) {
    const std::string copies = data.path() + "MageRecords/guild/Dornwick(#347)/EveryPage/";
    fs::create_directories(copies);
    const CliRun run =
        Cli({"replay", "--data-dir", data.path(), "--answer", "guild", "--command", "mnuEveryPage",
             "http://guild.quorvel-game.net/cgi-bin/report.cgi", loginFile});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("[Brannoc] Server -> guild\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("[Brannoc] Mage [Name(#Number)]: -> Dornwick(#347)\n"),
              std::string::npos);
    EXPECT_NE(run.err.find("navigation to http://guild.quorvel-game.net/cgi-bin/report.cgi was "
                           "cancelled"),
              std::string::npos)
        << run.err;
}

}  // namespace
}  // namespace brannoc
