// brannoc-cli roads of the offer to remember a typed login.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/cli_run.h"
#include "common/temp_folder.h"

namespace brannoc {
namespace {

namespace fs = std::filesystem;

using testing::CliRun;

const std::string kGuildLogin = "http://guild.quorvel-game.net/cgi-bin/login.pl";
const std::string kTyped = kGuildLogin + "|" + kGuildLogin + "|Dornwick|s3cr|et";
const std::string kQuestion =
    "[Remember login] Remember the login of Dornwick for the Guild Server? -> ";
const std::string kNoOffer = "[brannoc-cli] no offer to remember the login of Dornwick\n";

const std::string kLoginPage =
    "<form method=post action=login.pl><table><tr><td>Mage Name</td><td><input name=mage>"
    "</td></tr><tr><td>Password</td><td><input type=password name=password value=\"\"></td>"
    "</tr></table></form>";
const std::string kCss =
    "<HEAD><LINK REL=\"stylesheet\" "
    "HREF=\"http://www.quorvel-game.net/images/mainmenu.css\"></HEAD>";
const std::string kGuildMainMenu = "http://guild.quorvel-game.net/cgi-bin/mainmenu.cgi";
// The fills of the login page: the saved login, empty while none is saved; the password as
// its length.
std::string Fills(const std::string& name, std::size_t passwordLength) {
    const std::string to = "of a form posting to guild.quorvel-game.net: ";
    return "[Fill] input 0 (text) " + to + name + "\n[Fill] input 1 (password) " + to +
           std::to_string(passwordLength) + " characters\n";
}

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

class LoginOfferRoad : public ::testing::Test {
  protected:
    LoginOfferRoad() {
        fs::create_directories(data.path() + "MageRecords");
        loginFile = work.path() + "login.htm";
        std::ofstream(loginFile, std::ios::binary) << kLoginPage;
        refusedFile = work.path() + "refused.htm";
        std::ofstream(refusedFile, std::ios::binary)
            << "<p>Wrong mage name or password.</p>" << kLoginPage;
    }

    CliRun Cli(const std::vector<std::string>& args) const {
        std::vector<std::string> all = {"replay", "--data-dir", data.path()};
        all.insert(all.end(), args.begin(), args.end());
        return testing::RunCli(all, work.path());
    }

    // The game's main menu of Dornwick (#347): the game let the mage in.
    static std::string MainMenuFile() {
        return std::string(BRANNOC_TEST_DIR) + "/pages/fixtures/mainmenu.html";
    }

    testing::TempFolder work;
    testing::TempFolder data;
    std::string loginFile;
    std::string refusedFile;
};

// The login page, a typed login with the answer queued before it and the main menu that lets
// the mage in, the same login typed and let in again, and the next visit of the login page.
TEST_F(LoginOfferRoad, EachAnswerOfTheBarShowsOnTheNextVisit) {
    const struct {
        const char* answer;
        bool offeredAgain;
        bool filled;
        const char* status;
    } cases[] = {
        {"Remember", false, true,
         "[lblStatus] Login of Dornwick for the Guild Server saved in the desktop's keyring\n"},
        {"Not Now", true, false, "[lblStatus] Login of Dornwick for the Guild Server not saved\n"},
        {"Never", false, false, "[lblStatus] Login of Dornwick for the Guild Server not saved\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        fs::remove_all(data.path() + "MageRecords");
        const CliRun run = Cli({kGuildLogin, loginFile, "--answer", c.answer, "--typed-login",
                                kTyped, kGuildMainMenu, MainMenuFile(), "--typed-login", kTyped,
                                kGuildMainMenu, MainMenuFile(), kGuildLogin, loginFile});
        ASSERT_EQ(run.exitCode, 0) << run.err;

        const std::string first = kQuestion + c.answer + "\n";
        const std::string second = c.offeredAgain ? kQuestion + "(unanswered)\n" : kNoOffer;
        const std::size_t asked = run.err.find(first);
        ASSERT_NE(asked, std::string::npos) << run.err;
        const std::size_t said = run.err.find(c.status, asked);
        ASSERT_NE(said, std::string::npos) << run.err;
        EXPECT_NE(run.err.find(second, said), std::string::npos) << run.err;
        // The login pages are shown as they came; the saved login fills the last one's inputs.
        EXPECT_TRUE(run.out.starts_with(kCss + kLoginPage + "\n")) << run.out;
        EXPECT_TRUE(run.out.ends_with(kCss + kLoginPage + "\n")) << run.out;
        const std::string fills = c.filled ? Fills("Dornwick", 7) : Fills("", 0);
        EXPECT_EQ(run.err.substr(run.err.rfind("[Fill] input 0"), fills.size()), fills) << run.err;

        // The password is only ever in memory.
        EXPECT_EQ(run.err.find("s3cr"), std::string::npos) << run.err;
        EXPECT_EQ(run.out.find("s3cr"), std::string::npos);
        EXPECT_FALSE(AnyFileHolds(data.path(), "s3cr"));
    }
}

// A login the game refuses (its login page again, or any page but the mage's main menu) is
// never offered, and nothing is saved.
TEST_F(LoginOfferRoad, ALoginTheGameRefusesIsNeverOffered) {
    const std::string app = "http://app.quorvel-game.net/cgi-bin/mainmenu.cgi";
    const struct {
        const char* what;
        std::string address;
        std::string file;
    } answers[] = {
        {"the login page again", kGuildLogin, "refused"},
        {"another server's main menu", app, "mainmenu"},
        {"a page of another host", "http://evil.test/cgi-bin/mainmenu.cgi", "mainmenu"},
    };
    for (const auto& c : answers) {
        SCOPED_TRACE(c.what);
        const CliRun run =
            Cli({kGuildLogin, loginFile, "--answer", "Remember", "--typed-login", kTyped, c.address,
                 c.file == "refused" ? refusedFile : MainMenuFile(), "--command", "mnuSaveGuild"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err.find("[Remember login]"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("[brannoc-cli] no offer to remember the login of Dornwick: the "
                               "game did not let the mage in\n"),
                  std::string::npos)
            << run.err;
        // The queued answer was never the bar's: the save command's name box takes it.
        EXPECT_NE(run.err.find("[Brannoc] Guild Mage Name to save:  -> Remember\n"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(run.err.find("s3cr"), std::string::npos) << run.err;
    }
}

// An answer that names no button of the bar is left for the input box it was meant for.
TEST_F(LoginOfferRoad, TheBarLeavesOtherAnswersToTheInputBoxes) {
    const CliRun run = Cli({kGuildLogin, loginFile, "--answer", "Vessa", "--answer", "other",
                            "--typed-login", kTyped, kGuildMainMenu, MainMenuFile(), "--command",
                            "mnuSaveGuild", kGuildLogin, loginFile});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find(kQuestion + "(unanswered)\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("[Brannoc] Guild Mage Name to save:  -> Vessa\n"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("[Fill] input 0 (text) of a form posting to guild.quorvel-game.net: "
                           "Vessa\n"),
              std::string::npos)
        << run.err;
}

TEST_F(LoginOfferRoad, ATypedLoginWithoutItsFourPartsIsRefused) {
    const CliRun run = Cli({"--typed-login", kGuildLogin + "|Dornwick|s3cret"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("--typed-login takes ADDRESS|FORM-ADDRESS|NAME|PASSWORD"),
              std::string::npos)
        << run.err;
}

}  // namespace
}  // namespace brannoc
