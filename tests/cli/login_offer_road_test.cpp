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
// The login page as it is shown: filled with the saved login, empty while none is saved.
std::string Shown(const std::string& name, const std::string& password) {
    return "<form method=post action=login.pl><table><tr><td>Mage Name</td><td><input name=mage "
           "value=\"" +
           name +
           "\"></td></tr><tr><td>Password</td><td><input type=password name=password "
           "value=\"" +
           password + "\"></td></tr></table></form>";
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
    }

    CliRun Cli(const std::vector<std::string>& args) const {
        std::vector<std::string> all = {"replay", "--data-dir", data.path()};
        all.insert(all.end(), args.begin(), args.end());
        return testing::RunCli(all, work.path());
    }

    testing::TempFolder work;
    testing::TempFolder data;
    std::string loginFile;
};

// The login page, a typed login with the answer queued before it, the same login typed again,
// and the next visit of the login page.
TEST_F(LoginOfferRoad, EachAnswerOfTheBarShowsOnTheNextVisit) {
    const struct {
        const char* answer;
        bool offeredAgain;
        bool filled;
    } cases[] = {
        {"Remember", false, true},
        {"Not Now", true, false},
        {"Never", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        fs::remove_all(data.path() + "MageRecords");
        const CliRun run = Cli({kGuildLogin, loginFile, "--answer", c.answer, "--typed-login",
                                kTyped, "--typed-login", kTyped, kGuildLogin, loginFile});
        ASSERT_EQ(run.exitCode, 0) << run.err;

        const std::string first = kQuestion + c.answer + "\n";
        const std::string second = c.offeredAgain ? kQuestion + "(unanswered)\n" : kNoOffer;
        const std::size_t asked = run.err.find(first);
        ASSERT_NE(asked, std::string::npos) << run.err;
        EXPECT_NE(run.err.find(second, asked + first.size()), std::string::npos) << run.err;
        EXPECT_EQ(run.out, kCss + Shown("", "") + "\n" + kCss +
                               (c.filled ? Shown("Dornwick", "s3cr|et") : Shown("", "")) + "\n");

        // The password is only ever in memory and on standard output, in the filled page.
        EXPECT_EQ(run.err.find("s3cr"), std::string::npos) << run.err;
        EXPECT_FALSE(AnyFileHolds(data.path(), "s3cr"));
    }
}

// An answer that names no button of the bar is left for the input box it was meant for.
TEST_F(LoginOfferRoad, TheBarLeavesOtherAnswersToTheInputBoxes) {
    const CliRun run =
        Cli({kGuildLogin, loginFile, "--answer", "Vessa", "--answer", "other", "--typed-login",
             kTyped, "--command", "mnuSaveGuild", kGuildLogin, loginFile});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find(kQuestion + "(unanswered)\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("[Brannoc] Guild Mage Name to save:  -> Vessa\n"), std::string::npos)
        << run.err;
    EXPECT_NE(run.out.find("value=\"Vessa\""), std::string::npos) << run.out;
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
