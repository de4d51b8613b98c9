// brannoc-cli roads of the saved logins and the diagnostics commands.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/cli_run.h"
#include "common/files_holding.h"
#include "common/test_session.h"

namespace brannoc {
namespace {

namespace fs = std::filesystem;

using testing::CliRun;

// A login form with a text input named mage and an empty password input. Its action is relative,
// so the form posts to the host of whatever address the page is replayed under; that is how the
// tests tell the guild load from a load under another host.
const std::string kLoginPage =
    "<form method=post action=login.pl><table><tr><td>Mage Name</td><td><input name=mage>"
    "</td></tr><tr><td>Password</td><td><input type=password name=password value=\"\"></td>"
    "</tr></table></form>";

// The "[Fill]" lines of a run's standard error, in order.
std::vector<std::string> FillLines(const std::string& err) {
    std::vector<std::string> lines;
    // The search resumes one past each match, so the lines are found in order and none is found
    // twice.
    for (std::size_t at = err.find("[Fill] "); at != std::string::npos;
         at = err.find("[Fill] ", at + 1)) {
        // Each match runs from "[Fill] " up to, but not including, the next newline. A match with
        // no newline after it runs to the end of err, because substr clamps the too-long length
        // that npos gives.
        lines.push_back(err.substr(at, err.find('\n', at) - at));
    }
    return lines;
}

// Each test gets two fresh folders. work holds the login page and the run's captured stdout and
// stderr. data is passed as --data-dir.
class SavedLoginReplay : public ::testing::Test {
  protected:
    SavedLoginReplay() {
        // The data folder gets an empty MageRecords folder, where the tests later look for
        // debug.htm and Error.txt.
        fs::create_directories(data.path() + "MageRecords");
        loginFile = work.path() + "login.htm";
        // Written in binary, so the file holds exactly kLoginPage, which the tests compare with
        // the output byte for byte.
        std::ofstream(loginFile, std::ios::binary) << kLoginPage;
    }

    // Runs in the work folder, so the captured stdout and stderr land there too. A FilesHolding
    // search of work therefore also covers what the program printed.
    CliRun Cli(const std::vector<std::string>& args) const {
        return testing::RunCli(args, work.path());
    }

    testing::TempFolder work;
    testing::TempFolder data;
    std::string loginFile;
};

// The two answers feed the name and then the password prompts of mnuSaveGuild. The page is then
// loaded under the guild address and under another host's address. The two debug commands run
// last, on the page last in view.
TEST_F(SavedLoginReplay, ASavedGuildLoginFillsOnlyTheGuildLoginPage) {
    const CliRun run =
        Cli({"replay", "--data-dir", data.path(), "--answer", "Dornwick", "--answer", "s3cr\"et",
             "--command", "mnuSaveGuild", "http://guild.quorvel-game.net/cgi-bin/login.pl",
             loginFile, "http://evil.test/cgi-bin/login.pl", loginFile, "--command", "mnuDebugSave",
             "--command", "mnuDebugString"});
    // Every later check reads this run's output, so a failed run stops the test here, with its
    // stderr printed.
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // The stylesheet header that is put in front of each page when it is shown.
    const std::string css =
        "<HEAD><LINK REL=\"stylesheet\" "
        "HREF=\"http://www.quorvel-game.net/images/mainmenu.css\"></HEAD>";
    // The pages never hold the login: the guild page's inputs get it as properties.
    EXPECT_EQ(run.out, css + kLoginPage + "\n" + css + kLoginPage + "\n");
    // Only the load under the guild address fills anything, and the load under the other host
    // gives no line. The password shows only as its length: seven characters, with its quote
    // counted once.
    EXPECT_EQ(FillLines(run.err),
              (std::vector<std::string>{
                  "[Fill] input 0 (text) of a form posting to guild.quorvel-game.net: Dornwick",
                  "[Fill] input 1 (password) of a form posting to guild.quorvel-game.net: 7 "
                  "characters"}));

    // The prompt echoes the mage name as typed.
    EXPECT_NE(run.err.find("[Brannoc] Guild Mage Name to save:  -> Dornwick\n"), std::string::npos)
        << run.err;
    // The password prompt echoes "(hidden)" in place of what was typed.
    EXPECT_NE(run.err.find("[Brannoc] Guild Password to save:  -> (hidden)\n"), std::string::npos)
        << run.err;
    // The string debug command did print its line.
    EXPECT_NE(run.err.find("[String Debug] "), std::string::npos) << run.err;
    // Not even the first four characters of the password appear in stderr, including in the debug
    // string output.
    EXPECT_EQ(run.err.find("s3cr"), std::string::npos) << run.err;

    // The page in view, as written with its header.
    EXPECT_EQ(testing::ReadWholeFile(data.path() + "MageRecords/debug.htm"),
              css + css + kLoginPage + "\r\n");
    // No file in the data folder, debug.htm included, holds the start of the password.
    EXPECT_TRUE(testing::FilesHolding(data.path(), "s3cr").empty());
}

// With --out, the shown pages are also written as files. The written page must still hold the form
// exactly as it came, with nothing filled in.
TEST_F(SavedLoginReplay, PagesWrittenToTheOutputFolderLeaveTheLoginsOut) {
    const CliRun run =
        Cli({"replay", "--data-dir", data.path(), "--out", work.path() + "pages", "--answer",
             "Apprentia", "--answer", "s3cret", "--command", "mnuSaveApp",
             "http://app.quorvel-game.net/cgi-bin/login.pl", loginFile});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The password of this run is six characters long.
    EXPECT_NE(run.err.find("[Fill] input 1 (password) of a form posting to app.quorvel-game.net: "
                           "6 characters\n"),
              std::string::npos)
        << run.err;
    const std::string page = testing::ReadWholeFile(work.path() + "pages/login.htm");
    EXPECT_NE(page.find(kLoginPage), std::string::npos);
    // The work folder includes the captured stdout and stderr, so this also checks that the
    // program never printed the password.
    EXPECT_TRUE(testing::FilesHolding(work.path(), "s3cret").empty());
    EXPECT_TRUE(testing::FilesHolding(data.path(), "s3cret").empty());
}

// Only one --answer is given, for the server, yet the mage prompt shows Dornwick(#347), the one
// mage folder created under guild.
TEST_F(SavedLoginReplay, PlaybackServesTheSavedCopiesOfTheChosenMage) {
    // Saved copies live at MageRecords/<server>/<Name(#Number)>/EveryPage/. This folder is left
    // empty.
    const std::string copies = data.path() + "MageRecords/guild/Dornwick(#347)/EveryPage/";
    fs::create_directories(copies);
    const CliRun run =
        Cli({"replay", "--data-dir", data.path(), "--answer", "guild", "--command", "mnuEveryPage",
             "http://guild.quorvel-game.net/cgi-bin/report.cgi", loginFile});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The answer "guild" picks the server.
    EXPECT_NE(run.err.find("[Brannoc] Server -> guild\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("[Brannoc] Mage [Name(#Number)]: -> Dornwick(#347)\n"),
              std::string::npos);
    // The replayed navigation to the report is reported as cancelled.
    EXPECT_NE(run.err.find("navigation to http://guild.quorvel-game.net/cgi-bin/report.cgi was "
                           "cancelled"),
              std::string::npos)
        << run.err;
}

// The fill rules on the roads of a replay: each password only into its own server's form.
TEST_F(SavedLoginReplay, EachPasswordGoesOnlyIntoItsOwnServersForm) {
    // The test pages live here, outside the data folder.
    const std::string pages = work.path() + "pages/";
    fs::create_directories(pages);
    // Writes the page in binary and returns its path, ready to pass as a replay argument.
    const auto write = [&pages](const std::string& name, const std::string& html) {
        std::ofstream(pages + name, std::ios::binary) << html;
        return pages + name;
    };
    // The part of a form after its opening tag's attributes: the leading ">" closes the tag each
    // caller begins. It holds a text input and then a password input with an empty value.
    const std::string form =
        ">Mage Name <input name=mage> Password <input type=password value=>Log in</form>";
    // The first form posts to another host by an absolute address, and the second posts to
    // login.pl. Under the guild address only the second is filled, as inputs 2 and 3: the count
    // runs over the whole page, so the first form's two inputs come first.
    const std::string twoForms = write(
        "two.htm", "<form action=\"http://evil.test/\"" + form + "<form action=login.pl" + form);
    // The protocol-relative action names another host. Loaded under the guild address, this page
    // gives no fill and is the load that writes the error line.
    const std::string elsewhere = write("elsewhere.htm", "<form action=\"//evil.test/\"" + form);
    // A start page made for another game domain, then one with only the guild marker.
    const std::string oldStart = write(
        "old.htm", "<p>guild.old-realm</p><form action=\"http://guild.old-realm.org/\"" + form);
    // The guild form comes first, then the Blitz form. Only the guild form is filled, as inputs 0
    // and 1.
    const std::string start =
        write("start.htm",
              "<p>guild.quorvel-game</p><form action=\"http://guild.quorvel-game.net/\"" + form +
                  "<p>Blitz</p><form action=\"http://blitz.quorvel-game.net/\"" + form);
    // A data folder whose path names two servers' keys.
    const std::string dataDir = work.path() + "happy/blitz/";
    // The data folder is nested under folders whose names match the server keys.
    fs::create_directories(dataDir + "MageRecords");
    // The guild login page's address, under which the first two pages are loaded.
    const std::string game = "http://guild.quorvel-game.net/cgi-bin/login.pl";
    // Two saves come first. The guild save gets a name and a password holding quotes and HTML
    // special characters. The Blitz save gets a name and an empty password. Then four loads
    // follow: two pages under the guild address, and two start pages under the path of servers.htm
    // in the data folder. That path goes through CliPath so the Windows build under Wine sees it
    // as its own.
    const CliRun run = Cli({"replay",
                            "--data-dir",
                            dataDir,
                            "--answer",
                            "Dornwick",
                            "--answer",
                            "s3'cr\"et<&>",
                            "--command",
                            "mnuSaveGuild",
                            "--answer",
                            "Blitzer",
                            "--answer",
                            "",
                            "--command",
                            "mnuSaveBlitz",
                            game,
                            twoForms,
                            game,
                            elsewhere,
                            testing::CliPath(dataDir) + "servers.htm",
                            oldStart,
                            testing::CliPath(dataDir) + "servers.htm",
                            start});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const std::string css =
        "<HEAD><LINK REL=\"stylesheet\" "
        "HREF=\"http://www.quorvel-game.net/images/mainmenu.css\"></HEAD>";
    // Every page comes out unchanged. The second load, of the form posting elsewhere, is shown
    // without the stylesheet header, while the other three get it.
    EXPECT_EQ(run.out,
              css + "<form action=\"http://evil.test/\"" + form + "<form action=login.pl" + form +
                  "\n" + "<form action=\"//evil.test/\"" + form + "\n" + css +
                  "<p>guild.old-realm</p><form action=\"http://guild.old-realm.org/\"" + form +
                  "\n" + css + "<p>guild.quorvel-game</p><form action=\"http://guild." +
                  "quorvel-game.net/\"" + form + "<p>Blitz</p><form action=\"http://blitz." +
                  "quorvel-game.net/\"" + form + "\n");
    // The guild login only, into the second form of the game page and the guild form of the
    // start page; the password as its length.
    const std::string password = std::to_string(std::string("s3'cr\"et<&>").size());
    // Every expected fill names the guild host; none names the Blitz host or the other host.
    const std::string guild = "of a form posting to guild.quorvel-game.net: ";
    // Exactly four fills are expected. None comes from the form posting elsewhere, the old realm's
    // start page, or the Blitz form. The password's length here is 11.
    EXPECT_EQ(FillLines(run.err),
              (std::vector<std::string>{
                  "[Fill] input 2 (text) " + guild + "Dornwick",
                  "[Fill] input 3 (password) " + guild + password + " characters",
                  "[Fill] input 0 (text) " + guild + "Dornwick",
                  "[Fill] input 1 (password) " + guild + password + " characters"}));
    // The form that posts elsewhere is no login form of the guild server: left as it came,
    // with one error line.
    const std::string log = testing::ReadWholeFile(dataDir + "MageRecords/Error.txt");
    // find equal to rfind means the word appears at most once, so at most one load logged a
    // DocumentComplete error.
    EXPECT_EQ(log.find("DocumentComplete"), log.rfind("DocumentComplete")) << log;
    // The error line names the guild server as the one whose login form was not found.
    EXPECT_NE(log.find("no login form of the guild server"), std::string::npos) << log;
    // Even the password's first two characters appear in no file under the data folder, Error.txt
    // and debug output included.
    EXPECT_TRUE(testing::FilesHolding(dataDir, "s3").empty());
    // Nor do they appear anywhere in stderr.
    EXPECT_EQ(run.err.find("s3"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace brannoc
