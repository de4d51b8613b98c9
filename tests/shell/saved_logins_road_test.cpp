// Saved logins and diagnostics as the window runs them: commands, the page pipeline, and the
// files they leave.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/files_holding.h"
#include "common/test_session.h"
#include "shell/diagnostics.h"
#include "shell/navigation.h"
#include "shell/page_pipeline.h"
#include "shell/window_commands.h"

namespace brannoc {
namespace {

namespace fs = std::filesystem;
using testing::FilesHolding;

// A login form with a "Mage Name" text input and an empty password input. The page tests feed it
// to the pipeline as the body of a game login page.
const std::string kLoginForm =
    "<form><table><tr><td>Mage Name</td><td><input name=mage></td></tr><tr><td>Password</td>"
    "<td><input type=password name=password value=\"\"></td></tr></table></form>";

// Each test gets a fresh TestSession whose data folder already holds MageRecords/EveryPage, plus a
// RecordingWindow that collects what the debug commands show.
class SavedLoginRoad : public ::testing::Test {
  protected:
    SavedLoginRoad() { fs::create_directories(t.dataFolder() + "MageRecords/EveryPage"); }

    // Every command run here must be one RunWindowCommand recognises, as its true result reports.
    void Run(std::string_view command) {
        EXPECT_TRUE(RunWindowCommand(t.session, window, command));
    }

    // The dialogs answer the mage name first, then the password. The quote and angle brackets let
    // tests spot the password in raw or escaped form in any page or file.
    void SaveGuildLogin() {
        t.dialogs.answers = {"Dornwick", "pa\"ss<word>"};
        Run("mnuSaveGuild");
    }

    testing::TestSession t;
    RecordingWindow window;
};

TEST_F(SavedLoginRoad, SavedGuildLoginFillsTheGuildLoginPageButNoCopyOrDebugFile) {
    SaveGuildLogin();
    // Two prompts were shown, and the second one, the password, is masked.
    ASSERT_EQ(t.dialogs.inputs.size(), 2u);
    EXPECT_TRUE(t.dialogs.inputs[1].masked);

    t.browser.body = kLoginForm;
    // Loading the guild login page runs the page pipeline on the body set just above.
    DocumentComplete(t.session, "http://guild.quorvel-game.net/cgi-bin/login.pl");
    // The inputs get the login as properties after the page is written; its text never does.
    EXPECT_EQ(t.browser.body, t.session.CssHeader + kLoginForm);
    // Fills are recorded by input index in page order. Index 0 is the text input, which gets the
    // mage name and the host of its form; index 1 is the password input.
    ASSERT_EQ(t.browser.fills.size(), 2u);
    EXPECT_EQ(t.browser.fills[0].inputIndex, 0u);
    EXPECT_EQ(t.browser.fills[0].inputType, "text");
    EXPECT_EQ(t.browser.fills[0].formHost, "guild.quorvel-game.net");
    EXPECT_EQ(t.browser.fills[0].value, "Dornwick");
    EXPECT_EQ(t.browser.fills[1].inputIndex, 1u);
    EXPECT_EQ(t.browser.fills[1].inputType, "password");
    // The recorded password fill is one '*' per password character, 11 here.
    EXPECT_EQ(t.browser.fills[1].value, std::string(std::string("pa\"ss<word>").size(), '*'));

    // The debug commands show the page in view as written, as for any game page.
    Run("mnuDebugString");
    ASSERT_EQ(window.debugStrings.size(), 1u);
    EXPECT_EQ(window.debugStrings[0].text, t.session.CssHeader + kLoginForm);
    // The debug text box is given a one-character selection at offset 1.
    EXPECT_EQ(window.debugStrings[0].selectionStart, 1);
    EXPECT_EQ(window.debugStrings[0].selectionLength, 1);

    // mnuDebugSave prepends CssHeader to the body it reads, and that body already starts with the
    // pipeline's CssHeader. This is why debug.htm holds the header twice. Both files end in
    // "\r\n".
    Run("mnuDebugSave");
    EXPECT_EQ(testing::ReadWholeFile(t.session.RecordsPath + "debug.htm"),
              t.session.CssHeader + t.session.CssHeader + kLoginForm + "\r\n");
    // The pipeline also kept a copy of the page in EveryPage, named after the last URL segment
    // plus ".htm".
    EXPECT_EQ(testing::ReadWholeFile(t.session.RecordsPath + "EveryPage/login.pl.htm"),
              t.session.CssHeader + kLoginForm + "\r\n");
    // No file anywhere under the data folder holds the password, escaped or raw.
    EXPECT_TRUE(FilesHolding(t.dataFolder(), "ss&lt;word").empty());
    EXPECT_TRUE(FilesHolding(t.dataFolder(), "ss<word").empty());
    EXPECT_TRUE(t.dialogs.messages.empty());
}

TEST_F(SavedLoginRoad, AForgottenLoginNoLongerFillsItsServersPage) {
    SaveGuildLogin();
    Run("mnuForgetGuild");
    t.browser.body = kLoginForm;
    DocumentComplete(t.session, "http://guild.quorvel-game.net/cgi-bin/login.pl");
    // After forgetting, the pipeline still fills both inputs, but with empty values.
    ASSERT_EQ(t.browser.fills.size(), 2u);
    EXPECT_EQ(t.browser.fills[0].value, "");
    EXPECT_EQ(t.browser.fills[1].value, "");
    // The page text holds no escaped password either.
    EXPECT_EQ(t.browser.body.find("&lt;word"), std::string::npos);
}

// Each command leaves one line in the status line; a forgotten login leaves no item behind.
TEST_F(SavedLoginRoad, TheSaveAndForgetCommandsSayWhatBecameOfTheLogin) {
    SaveGuildLogin();
    // Each status message names the mage and the server's label, such as "Guild Server" or
    // "Apprentice Server".
    EXPECT_EQ(t.window.status,
              "Login of Dornwick for the Guild Server saved in the desktop's keyring");
    // The password is kept in the secret store under the GuildPass key of the Settings section,
    // and forgetting removes that entry.
    EXPECT_EQ(t.secrets.values.count({"Quorvel", "Settings", "GuildPass"}), 1u);

    Run("mnuForgetGuild");
    EXPECT_EQ(t.window.status,
              "Login of Dornwick for the Guild Server forgotten and removed from the desktop's "
              "keyring");
    EXPECT_EQ(t.secrets.values.count({"Quorvel", "Settings", "GuildPass"}), 0u);

    // An empty password is still reported as saved.
    t.dialogs.answers = {"Tamsin", ""};
    Run("mnuSaveApp");
    EXPECT_EQ(t.window.status,
              "Login of Tamsin for the Apprentice Server saved in the desktop's keyring");
}

TEST(SavedLoginCommands, WithoutAKeyringSavingSaysNotSavedAndForgettingSaysNothing) {
    NoSecretService none;
    MemoryBrowser browser;
    RecordingDialogs dialogs;
    MemorySettings settings;
    MemoryHttpClient http;
    RecordingShell shell;
    FixedClock clock;
    CountingEventPump events;
    MemoryWindowView view;
    RecordingNotifier notifier;
    QueuedLoginOfferBar bar;
    RecordingUnitFilesBar unitFilesBar;
    // SessionState takes its platform services in this fixed order, followed by the program
    // settings and the data folder path.
    SessionState session(PlatformServices{browser, dialogs, settings, none, http, shell, clock,
                                          events, view, notifier, bar, unitFilesBar},
                         ProgramSettings{}, "/data/");
    RecordingWindow window;
    dialogs.answers = {"Dornwick", "s3cret"};
    EXPECT_TRUE(RunWindowCommand(session, window, "mnuSaveGuild"));
    // With no keyring, saving reports "not saved" in the status line.
    EXPECT_EQ(view.status, "Login of Dornwick for the Guild Server not saved");
    view.status.clear();
    // Forgetting with no keyring writes nothing to the status line.
    EXPECT_TRUE(RunWindowCommand(session, window, "mnuForgetGuild"));
    EXPECT_EQ(view.status, "");
    EXPECT_EQ(dialogs.messages.size(), 2u);  // each said why in its box
}

TEST_F(SavedLoginRoad, ALoginPageOnAnotherHostGetsNothing) {
    SaveGuildLogin();
    t.browser.body = kLoginForm;
    // This host differs from the guild server's, so no input is filled, though the pipeline still
    // prepends CssHeader.
    DocumentComplete(t.session, "http://guild.example.org/cgi-bin/login.pl");
    EXPECT_EQ(t.browser.body, t.session.CssHeader + kLoginForm);
    EXPECT_TRUE(t.browser.fills.empty());
}

// The browser writes a folder holding "#", "%" or "?" in its escaped form.
TEST_F(SavedLoginRoad, TheStartPageIsKnownByItsDecodedPath) {
    testing::TestSession odd;
    // A program folder whose name holds "#", "%" and "?", which a file URL writes as %23, %25 and
    // %3F.
    odd.session.ProgramFolder = odd.dataFolder() + "x#1%?/";
    // BlitzMage is the saved name the blitz form on the start page is filled with.
    odd.settings.Write("Quorvel", "Settings", "BlitzMage", "Blitzer");
    EXPECT_TRUE(IsStartPageAddress(odd.session, odd.session.ProgramFolder + "servers.htm"));
    // The escaped file URL is taken as the start page, while the same URL with the raw characters
    // is not.
    EXPECT_TRUE(IsStartPageAddress(
        odd.session, testing::FileRoot(odd.dataFolder()) + "x%231%25%3F/servers.htm"));
    EXPECT_FALSE(
        IsStartPageAddress(odd.session, testing::FileRoot(odd.dataFolder()) + "x#1%?/servers.htm"));

    // The blitz form of the start page posts to the blitz server.
    odd.browser.body =
        "<p>blitz.quorvel-game</p><form action=\"http://blitz.quorvel-game.net/"
        "cgi-bin/login.pl\">" +
        kLoginForm.substr(6);
    DocumentComplete(odd.session, testing::FileRoot(odd.dataFolder()) + "x%231%25%3F/servers.htm");
    ASSERT_FALSE(odd.browser.fills.empty());
    // The first input gets the blitz name from settings, and the form host comes from the form's
    // action.
    EXPECT_EQ(odd.browser.fills[0].value, "Blitzer");
    EXPECT_EQ(odd.browser.fills[0].formHost, "blitz.quorvel-game.net");
}

// A missing marker word makes the filling fail: the page stays as it came, with an error line.
TEST_F(SavedLoginRoad, AFormTheFillingCantReadIsLeftAndLogged) {
    SaveGuildLogin();
    // RecordsPath points at the data folder, where Error.txt is then read.
    t.session.RecordsPath = t.dataFolder();
    // This form lacks the text that the login form carries, so the filling fails on it.
    t.browser.body = "<form><input name=user></form>";
    DocumentComplete(t.session, "http://guild.quorvel-game.net/cgi-bin/login.pl");
    EXPECT_EQ(t.browser.body, "<form><input name=user></form>");
    // A page the pipeline could not fill gets no writes at all, not even CssHeader.
    EXPECT_TRUE(t.browser.writes.empty());
    std::string shown;
    // Reading the body back through the browser's callback gives the page exactly as it came.
    t.browser.ReadBody([&shown](std::string text) { shown = std::move(text); });
    EXPECT_EQ(shown, t.browser.body);
    EXPECT_TRUE(t.browser.fills.empty());  // nothing filled
    const std::string log = testing::ReadWholeFile(t.dataFolder() + "Error.txt");
    // The log line names the failing handler and ends with the page URL and "\r\n". The password
    // does not appear in it escaped.
    EXPECT_NE(log.find(" DocumentComplete "), std::string::npos);
    EXPECT_NE(log.find(" http://guild.quorvel-game.net/cgi-bin/login.pl\r\n"), std::string::npos);
    EXPECT_EQ(log.find("ss&lt;"), std::string::npos);
}

TEST_F(SavedLoginRoad, DebugCommandsShowAndSaveThePageInView) {
    // An empty body still yields one debug entry, with empty text.
    t.browser.body = "";
    Run("mnuDebugString");
    ASSERT_EQ(window.debugStrings.size(), 1u);
    EXPECT_EQ(window.debugStrings[0].text, "");

    t.browser.body = "<p>the page</p>";
    Run("mnuDebugString");
    EXPECT_EQ(window.debugStrings.back().text, "<p>the page</p>");

    // Before any mage: the records root holds debug.htm when it exists ...
    Run("mnuDebugSave");
    // With no mage open, the copy is CssHeader, the body and "\r\n".
    EXPECT_EQ(testing::ReadWholeFile(t.dataFolder() + "MageRecords/debug.htm"),
              t.session.CssHeader + "<p>the page</p>\r\n");
    // ... and nothing happens, silently, when it does not.
    fs::remove_all(t.dataFolder() + "MageRecords");
    Run("mnuDebugSave");
    // Saving does not recreate the missing root.
    EXPECT_FALSE(fs::exists(t.dataFolder() + "MageRecords"));
    EXPECT_TRUE(t.dialogs.messages.empty());
}

TEST_F(SavedLoginRoad, DebugCommandsWaitForABrowserThatAnswersLater) {
    // With deferred reads, the browser holds each body request until AnswerReads is called.
    t.browser.deferReads = true;
    t.browser.body = "<p>later</p>";
    Run("mnuDebugString");
    // The command only reaches the window from the read's callback, so nothing is shown before the
    // answer.
    EXPECT_TRUE(window.debugStrings.empty());
    t.browser.AnswerReads();
    ASSERT_EQ(window.debugStrings.size(), 1u);
    EXPECT_EQ(window.debugStrings[0].text, "<p>later</p>");
}

TEST_F(SavedLoginRoad, PagePlaybackTurnsOnAndOff) {
    t.session.ServerKey = "blitz";
    t.dialogs.answers = {"guild"};  // the mage keeps its default answer
    Run("mnuEveryPage");
    // The first prompt asks for the server and defaults to the current ServerKey. The second asks
    // for the mage in Name(#Number) form.
    ASSERT_EQ(t.dialogs.inputs.size(), 2u);
    EXPECT_EQ(t.dialogs.inputs[0].prompt, "Server");
    EXPECT_EQ(t.dialogs.inputs[0].defaultAnswer, "blitz");
    EXPECT_EQ(t.dialogs.inputs[1].prompt, "Mage [Name(#Number)]:");
    EXPECT_EQ(t.dialogs.inputs[1].defaultAnswer, "Dornwick(#347)");
    EXPECT_EQ(t.session.RecordsPath, t.dataFolder() + "MageRecords/guild/Dornwick(#347)/");
    // The file URL escapes "#" as %23 and points at the mage's saved main menu page.
    EXPECT_EQ(t.browser.navigations,
              std::vector<std::string>{testing::FileRoot(t.dataFolder()) +
                                       "MageRecords/guild/Dornwick(%23347)/EveryPage/"
                                       "mainmenu.cgi.htm"});
    // Playback switches the session to the "Debug" key, with CgiBaseUrl on the data folder's
    // EveryPage.
    EXPECT_TRUE(t.session.playbackMode);
    EXPECT_EQ(t.session.ServerKey, "Debug");
    EXPECT_EQ(t.session.CgiBaseUrl, t.dataFolder() + "EveryPage/");

    // A game link is served from the saved copy; the copy itself loads as it is.
    bool cancel = false;
    // BeforeNavigate2 cancels the game URL and navigates instead to the saved copy of the same CGI
    // page in the played mage's EveryPage.
    BeforeNavigate2(t.session, "http://guild.quorvel-game.net/cgi-bin/report.cgi", cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(t.browser.navigations.back(), testing::FileRoot(t.dataFolder()) +
                                                "MageRecords/guild/Dornwick(%23347)/EveryPage/"
                                                "report.cgi.htm");
    cancel = false;
    // Navigating to the saved copy itself is not cancelled.
    BeforeNavigate2(t.session, t.browser.navigations.back(), cancel);
    EXPECT_FALSE(cancel);

    t.browser.navigations.clear();
    // A second run turns playback off and returns to the start page without asking again, so the
    // prompt count stays at 2.
    Run("mnuEveryPage");
    EXPECT_FALSE(t.session.playbackMode);
    EXPECT_EQ(t.browser.navigations, std::vector<std::string>{t.session.StartPageAddress()});
    EXPECT_EQ(t.session.ServerKey, "guild");  // switched by the guild link above
    EXPECT_EQ(t.dialogs.inputs.size(), 2u);
}

TEST_F(SavedLoginRoad, PlayingBackTwiceReturnsToTheStartPageButStaysOnDebug) {
    t.dialogs.answers = {"guild", "Numo(#5)"};
    Run("mnuEveryPage");
    EXPECT_EQ(t.session.RecordsPath, t.dataFolder() + "MageRecords/guild/Numo(#5)/");
    // No game link was followed between the two runs, so ServerKey is still "Debug" after playback
    // ends.
    Run("mnuEveryPage");
    EXPECT_EQ(t.session.ServerKey, "Debug");
    EXPECT_EQ(t.browser.navigations.back(), t.session.StartPageAddress());
}

// Only a folder below "MageRecords" is played back; any other answer switches nothing.
TEST_F(SavedLoginRoad, PlaybackOfAFolderOutsideTheRecordsIsRefused) {
    t.session.CurrentMage.Name = "Dornwick";
    t.session.CurrentMage.Number = 347;
    t.session.RecordsPath = t.dataFolder() + "MageRecords/guild/Dornwick(#347)/";
    fs::create_directories(t.session.RecordsPath);
    fs::create_directories(t.dataFolder() + "x");  // where a walk out of the records would land
    // Each pair is a server answer and a mage answer. Cancelling either prompt, walking with ".."
    // or ".", or naming a mage's EveryPage is refused.
    const std::vector<std::vector<std::string>> answers = {
        {RecordingDialogs::kCancel, RecordingDialogs::kCancel},
        {"guild", RecordingDialogs::kCancel},
        {"guild/Dornwick(#347)", "EveryPage"},
        {"guild", "../../x"},
        {"..", "x"},
        {"guild/../..", "x"},
        {"guild", ".."},
        {".", "."},
    };
    for (const std::vector<std::string>& pair : answers) {
        SCOPED_TRACE(pair[0] + " | " + pair[1]);
        // Messages are cleared for each pair so that every refusal is counted on its own.
        t.dialogs.messages.clear();
        t.dialogs.answers = {pair[0], pair[1]};
        Run("mnuEveryPage");
        // Each refusal shows exactly one message, saying the folder must be below MageRecords. The
        // session, the mage and the browser stay as they were.
        ASSERT_EQ(t.dialogs.messages.size(), 1u);
        EXPECT_NE(t.dialogs.messages[0].text.find("below MageRecords"), std::string::npos);
        EXPECT_FALSE(t.session.playbackMode);
        EXPECT_EQ(t.session.RecordsPath, t.dataFolder() + "MageRecords/guild/Dornwick(#347)/");
        EXPECT_EQ(t.session.CurrentMage.Name, "Dornwick");
        EXPECT_TRUE(t.browser.navigations.empty());
    }
    // No walk out of the records created anything in x, and no refusal wrote history for the mage
    // that was kept.
    EXPECT_TRUE(fs::is_empty(t.dataFolder() + "x"));
    EXPECT_FALSE(fs::exists(t.session.RecordsPath + "History.txt"));
}

// The mage being left writes its figures to its own folder, not to the one played back.
TEST_F(SavedLoginRoad, PlaybackWritesTheHistoryOfTheMageLeftIntoItsOwnFolder) {
    const std::string dornwick = t.dataFolder() + "MageRecords/guild/Dornwick(#347)/";
    const std::string numo = t.dataFolder() + "MageRecords/guild/Numo(#5)/";
    fs::create_directories(dornwick);
    fs::create_directories(numo);
    t.session.ServerKey = "guild";
    t.session.CurrentMage.Name = "Dornwick";
    t.session.CurrentMage.Number = 347;
    t.session.CurrentMage.Land = 120;
    t.session.RecordsPath = dornwick;
    t.dialogs.answers = {"guild", "Numo(#5)"};
    Run("mnuEveryPage");
    EXPECT_TRUE(t.session.playbackMode);
    EXPECT_EQ(t.session.RecordsPath, numo);
    // Leaving a mage writes Info.txt with its name, number and server key into its own folder.
    // History.txt there holds its figures, Land 120 among them.
    EXPECT_EQ(testing::ReadWholeFile(dornwick + "Info.txt"), "\"Dornwick\",347,,,\"guild\",\r\n");
    EXPECT_NE(testing::ReadWholeFile(dornwick + "History.txt").find(",120,"), std::string::npos);
    // The played-back folder gets neither file.
    EXPECT_FALSE(fs::exists(numo + "Info.txt"));
    EXPECT_FALSE(fs::exists(numo + "History.txt"));
    // The mage being left is cleared once its figures are written.
    EXPECT_TRUE(t.session.CurrentMage.Name.empty());
}

TEST(DebugTextBox, FollowsTheWindowsOuterSize) {
    // The box is the window's outer size less 100 in width and 200 in height, so 7395 by 5880
    // gives 7295 by 5680.
    EXPECT_EQ(DebugTextBoxSizeFor(7395, 5880), (DebugTextBoxSize{7295, 5680}));
    EXPECT_EQ(DebugTextBoxSizeFor(12000, 9000), (DebugTextBoxSize{11900, 8800}));
    // A window smaller than the margins gives 0, not a negative size.
    EXPECT_EQ(DebugTextBoxSizeFor(50, 150), (DebugTextBoxSize{0, 0}));
}

}  // namespace
}  // namespace brannoc
