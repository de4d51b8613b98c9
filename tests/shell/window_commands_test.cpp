/*
 * Drives the window's command table headlessly through RunWindowCommand and checks what each
 * command does to fakes for the browser, dialogs, shell and window view. The fixture builds a
 * SessionState from those fakes, so a test sets a fake's switches or queued answers first, runs a
 * command, then reads what the fakes recorded. RefusingBrowser and FailingShell add the two kinds
 * of failure the commands meet: a Failure the code expects, and a plain logic_error standing for a
 * broken browser. The ResizedLayout tests need no session and check only the layout arithmetic for
 * a given outer size.
 */
#include "shell/window_commands.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "brannoc/version.h"
#include "headless/headless_platform.h"
#include "headless/queued_login_offer_bar.h"
#include "shell/command_table.h"
#include "shell/session_state.h"
#include "text/failure.h"

namespace brannoc {
namespace {

// Throws on Navigate when refuse is set, and on Navigate, GoBack and GoForward when faulty is set,
// so tests can tell a refused address from a fault of the browser itself.
class RefusingBrowser : public MemoryBrowser {
  public:
    void Navigate(const std::string& address) override {
        // The fault check comes first, so a faulty browser throws logic_error even when refuse is
        // also set.
        BreakIfFaulty();
        if (refuse) {
            // This message ends up in brackets after the invalid-argument text in the status line,
            // as the refused-address test expects.
            ThrowInvalidArgument("cannot go to " + address);
        }
        MemoryBrowser::Navigate(address);
    }
    void GoBack() override {
        BreakIfFaulty();
        MemoryBrowser::GoBack();
    }
    void GoForward() override {
        BreakIfFaulty();
        MemoryBrowser::GoForward();
    }
    // Set by tests that need an address turned down; the custom box passes such a refusal over
    // without a message box.
    bool refuse = false;
    // A fault of the browser itself, no Failure it promises.
    bool faulty = false;

  private:
    void BreakIfFaulty() const {
        if (faulty) {
            throw std::logic_error("the browser broke");
        }
    }
};

// With fail set, OpenFolder throws a PathNotFound Failure instead of recording the folder, which
// the failing-command test expects to see as a critical message box.
class FailingShell : public RecordingShell {
  public:
    void OpenFolder(const std::string& path) override {
        if (fail) {
            throw Failure(FailureCode::PathNotFound, "Path not found");
        }
        RecordingShell::OpenFolder(path);
    }
    bool fail = false;
};

class WindowCommandsTest : public ::testing::Test {
  protected:
    // Every go-to and custom-box address in these tests starts from this base.
    WindowCommandsTest() { session.CgiBaseUrl = "http://guild.example.net/cgi-bin/"; }

    // Runs the custom address box with the queued answers.
    void Custom(std::initializer_list<std::string> answers) {
        // Each answer fills one input box in turn, so a command that asks again takes the next
        // queued answer.
        dialogs.answers.assign(answers.begin(), answers.end());
        EXPECT_TRUE(RunWindowCommand(session, window, "mnuCustom"));
    }

    RefusingBrowser browser;
    RecordingDialogs dialogs;
    MemorySettings settings;
    MemorySecretStore secrets;
    MemoryHttpClient http;
    FailingShell shell;
    FixedClock clock;
    CountingEventPump events;
    MemoryWindowView view;
    RecordingNotifier notifier;
    QueuedLoginOfferBar loginOffer;
    RecordingUnitFilesBar unitFilesBar;
    // Declared after every fake it is built from, because members are constructed in declaration
    // order. The third settings field is the companion site that mnuGoVarnex opens, and /data/ is
    // the data folder that login and the records paths build on.
    SessionState session{
        PlatformServices{browser, dialogs, settings, secrets, http, shell, clock, events, view,
                         notifier, loginOffer, unitFilesBar},
        ProgramSettings{"example.net", "help@example.org", "https://companion.example.org/", {}},
        "/data/"};
    RecordingWindow window;
};

TEST_F(WindowCommandsTest, GoToCommandsSendTheBrowserToTheirScript) {
    const std::pair<const char*, const char*> cases[] = {
        {"mnuGoMain", "mainmenu.cgi"},   {"mnuGoStatus", "report.cgi"},
        {"mnuGoCast", "usemagic.cgi"},   {"mnuGoBuild", "build.cgi"},
        {"mnuGoDisband", "disband.cgi"}, {"mnuGoTop30", "rank.cgi?mode=target30"},
        {"mnuGoMP", "mana.cgi"},         {"mnuGoItem", "useitem.cgi"},
    };
    for (const auto& [item, script] : cases) {
        browser.navigations.clear();
        EXPECT_TRUE(RunWindowCommand(session, window, item)) << item;
        EXPECT_EQ(
            browser.navigations,
            std::vector<std::string>{"http://guild.example.net/cgi-bin/" + std::string(script)})
            << item;
    }
    // mnuGoVarnex is a command but not a go-to-script one, and the lookup is case-sensitive, so
    // the lower-case name finds nothing.
    EXPECT_FALSE(GoToScript("mnuGoVarnex"));
    EXPECT_FALSE(GoToScript("mnugomain"));
}

TEST_F(WindowCommandsTest, GoToCommandsFollowTheCurrentServer) {
    // The script address is built from CgiBaseUrl when the command runs, so a changed server is
    // followed.
    session.CgiBaseUrl = "http://blitz.example.net/cgi-bin/";
    RunWindowCommand(session, window, "mnuGoStatus");
    EXPECT_EQ(browser.navigations.back(), "http://blitz.example.net/cgi-bin/report.cgi");
}

TEST_F(WindowCommandsTest, CustomBoxOffersTheGameAddressAndNavigatesToTheAnswer) {
    Custom({"http://app.example.net/cgi-bin/build.cgi"});
    ASSERT_EQ(dialogs.inputs.size(), 1u);
    EXPECT_EQ(dialogs.inputs[0].prompt, "Address:");
    EXPECT_EQ(dialogs.inputs[0].title, "Custom Address:");
    // The box offers the current CGI base as its default answer.
    EXPECT_EQ(dialogs.inputs[0].defaultAnswer, "http://guild.example.net/cgi-bin/");
    EXPECT_FALSE(dialogs.inputs[0].masked);
    EXPECT_EQ(browser.navigations,
              std::vector<std::string>{"http://app.example.net/cgi-bin/build.cgi"});
}

TEST_F(WindowCommandsTest, CustomCommandsAreExactWords) {
    // activate opens the encyclopedia menu and sends the browser nowhere.
    Custom({"activate"});
    EXPECT_EQ(window.encyclopediaMenuShown, 1);
    EXPECT_TRUE(browser.navigations.empty());

    // Only the exact word is a command; anything else is an address.
    Custom({"Activate"});
    EXPECT_EQ(window.encyclopediaMenuShown, 1);
    EXPECT_EQ(browser.navigations, std::vector<std::string>{"Activate"});
}

TEST_F(WindowCommandsTest, WindowCommandShowsTheOuterSizeInTwips) {
    Custom({"window"});
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // The recording window's outer size in twips, the same size as the first layout case below.
    EXPECT_EQ(dialogs.messages[0].text, "12300 x 9720");
    EXPECT_EQ(dialogs.messages[0].title, "Brannoc");
    EXPECT_EQ(dialogs.messages[0].buttons, MessageButtons::Ok);
}

TEST_F(WindowCommandsTest, AnswersWithoutEffect) {
    // An empty answer, a cancelled box and two words the box takes without visible effect; the
    // fixture is shared across the loop, so each pass also proves that nothing built up from the
    // previous answer.
    for (const std::string answer : {"", RecordingDialogs::kCancel, "outputencyc", "testhero"}) {
        Custom({answer});
        EXPECT_TRUE(browser.navigations.empty()) << answer;
        EXPECT_TRUE(dialogs.messages.empty()) << answer;
        EXPECT_EQ(window.encyclopediaMenuShown, 0) << answer;
    }
}

TEST_F(WindowCommandsTest, PathCommandsAskAgainWithTheRecordsFolder) {
    // OK on the offered path sends the browser to the records folder itself.
    Custom({"apppath", "/data/MageRecords/"});
    // apppath opens a second box whose default is the records folder under the data folder.
    ASSERT_EQ(dialogs.inputs.size(), 2u);
    EXPECT_EQ(dialogs.inputs[1].defaultAnswer, "/data/MageRecords/");
    EXPECT_EQ(dialogs.inputs[1].title, "Custom Address:");
    EXPECT_EQ(browser.navigations, std::vector<std::string>{"/data/MageRecords/"});

    // The second answer goes through the same table.
    Custom({"everypage", "apppath", "activate"});
    // Five boxes in all: two from the first run, then the first box, the EveryPage box and the
    // records box. The last answer opens the encyclopedia menu, so the one navigation from the
    // first run stays the only one.
    ASSERT_EQ(dialogs.inputs.size(), 5u);
    EXPECT_EQ(dialogs.inputs[3].defaultAnswer, "/data/MageRecords/EveryPage/");
    EXPECT_EQ(dialogs.inputs[4].defaultAnswer, "/data/MageRecords/");
    EXPECT_EQ(window.encyclopediaMenuShown, 1);
    EXPECT_EQ(browser.navigations.size(), 1u);
}

TEST_F(WindowCommandsTest, CustomNavigationFailureIsIgnored) {
    // A refused address throws a Failure, which the custom box answers with no message box.
    browser.refuse = true;
    Custom({"nowhere"});
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(WindowCommandsTest, ARefusedCustomAddressIsNamedInTheStatusLine) {
    browser.refuse = true;
    Custom({"nowhere"});
    EXPECT_EQ(view.status,
              "Can't open nowhere: Invalid procedure call or argument (cannot go to nowhere)");
    EXPECT_TRUE(browser.navigations.empty());
    EXPECT_TRUE(dialogs.messages.empty());
}

// Only the Failure the browser promises is passed over: a fault of its own is shown like any
// failing command's, not swallowed.
TEST_F(WindowCommandsTest, ABrowserFaultIsNotTakenForAnEmptyHistoryOrARefusedAddress) {
    // backSteps and forwardSteps make Back and Forward possible, so only the fault can stop them.
    browser.faulty = true;
    browser.backSteps = 1;
    browser.forwardSteps = 1;
    for (const char* command : {"cmdBack", "cmdForward", "mnuCustom"}) {
        dialogs.messages.clear();
        dialogs.answers = {"http://app.example.net/cgi-bin/build.cgi"};
        // Each command's logic_error comes back as one critical box carrying the error's own text.
        RunWindowCommand(session, window, command);
        ASSERT_EQ(dialogs.messages.size(), 1u) << command;
        EXPECT_EQ(dialogs.messages[0].text, "the browser broke") << command;
        EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Critical) << command;
    }
    EXPECT_EQ(view.status, "lblStatus");  // untouched
}

TEST_F(WindowCommandsTest, GoToNavigationFailureIsLeftToTheBrowser) {
    browser.refuse = true;
    // With refuse set, Navigate throws the same Failure that the custom box passes over; a go-to
    // command shows it instead.
    RunWindowCommand(session, window, "mnuGoMain");
    // The failure does not escape into the window's event loop; it is shown instead.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Critical);
}

TEST_F(WindowCommandsTest, TheViewCommandsZoomTheWindowByTheirSteps) {
    // Each one runs and is filed under the View place of the menus.
    for (const char* name : {"mnuZoomIn", "mnuZoomOut", "mnuActualSize"}) {
        EXPECT_TRUE(RunWindowCommand(session, window, name)) << name;
        EXPECT_EQ(FindWindowCommand(name)->place, CommandPlace::View) << name;
    }
    // Zoom steps in run order: in by one, out by one, and 0 for actual size.
    EXPECT_EQ(window.zooms, (std::vector<int>{1, -1, 0}));
    EXPECT_EQ(FindWindowCommand("mnuZoomIn")->shortcut, "Ctrl++");
    EXPECT_EQ(FindWindowCommand("mnuZoomOut")->shortcut, "Ctrl+-");
    EXPECT_EQ(FindWindowCommand("mnuActualSize")->shortcut, "Ctrl+0");
}

TEST_F(WindowCommandsTest, AboutBox) {
    EXPECT_TRUE(RunWindowCommand(session, window, "mnuAbout"));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // The version and licence come from the build; the engine from the window.
    EXPECT_EQ(dialogs.messages[0].text, std::string("Brannoc version:  ") + kBrannocVersion +
                                            "\r\nBrowser engine:  none (no browser engine)" +
                                            "\r\nLicence:  " + kBrannocLicense +
                                            "\r\nToo lazy.  I'm sure I'll regain interest "
                                            "eventually.");
    EXPECT_EQ(dialogs.messages[0].title, "Brannoc");
    EXPECT_EQ(dialogs.messages[0].buttons, MessageButtons::Ok);
}

TEST_F(WindowCommandsTest, BackAndForwardIgnoreAnEmptyHistory) {
    // With no history steps, Back and Forward do nothing and say nothing.
    RunWindowCommand(session, window, "cmdBack");
    RunWindowCommand(session, window, "cmdForward");
    EXPECT_TRUE(browser.navigations.empty());
    EXPECT_TRUE(dialogs.messages.empty());

    // One back step lets Back run, and the test expects Forward to run after it; the fake records
    // each move as a marker rather than an address.
    browser.backSteps = 1;
    RunWindowCommand(session, window, "cmdBack");
    RunWindowCommand(session, window, "cmdForward");
    EXPECT_EQ(browser.navigations, (std::vector<std::string>{"<back>", "<forward>"}));
}

TEST_F(WindowCommandsTest, ShellCommandsOpenFolderAndCompanionSite) {
    session.RecordsPath = "/data/MageRecords/guild/Dornwick(#347)/";
    // Command1 opens the records folder through the shell.
    RunWindowCommand(session, window, "Command1");
    EXPECT_EQ(shell.openedFolders,
              std::vector<std::string>{"/data/MageRecords/guild/Dornwick(#347)/"});

    // The companion site from the session's settings opens through the shell, so the browser stays
    // put.
    RunWindowCommand(session, window, "mnuGoVarnex");
    EXPECT_EQ(shell.openedAddresses, std::vector<std::string>{"https://companion.example.org/"});
    EXPECT_TRUE(browser.navigations.empty());
}

TEST_F(WindowCommandsTest, LoginGoesToTheStartPage) {
    RunWindowCommand(session, window, "mnuLogin");
    // The start page sits directly in the data folder.
    EXPECT_EQ(browser.navigations, std::vector<std::string>{"/data/servers.htm"});
}

TEST_F(WindowCommandsTest, FailingCommandIsShownAndTheWindowCarriesOn) {
    // The shell's Failure reaches a critical box instead of escaping the command.
    shell.fail = true;
    RunWindowCommand(session, window, "Command1");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Path not found");
    EXPECT_EQ(dialogs.messages[0].title, "76");
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Critical);
}

TEST_F(WindowCommandsTest, CommandsWithoutActionAreReported) {
    // mnuGetAll and an unknown name both return false and send the browser nowhere.
    EXPECT_FALSE(RunWindowCommand(session, window, "mnuGetAll"));
    EXPECT_FALSE(RunWindowCommand(session, window, "mnuNoSuchItem"));
    EXPECT_TRUE(browser.navigations.empty());
}

TEST(ResizedLayoutTest, FollowsTheOuterSize) {
    struct Case {
        int width, height;
        int browserWidth, browserHeight, statusTop;
    };
    // From the expected values, browser width is width minus 1300 (not below 0, so 301 gives 0),
    // and only for widths over 300. Browser height is height minus 1285, only for heights over
    // 2600. The status top is height minus 1045 for heights over 300, so 301 gives -744. Below
    // these bounds the default layout's value stays, e.g. 5415.
    const Case cases[] = {
        {12300, 9720, 11000, 8435, 8675},  // the window's own first size
        {6000, 2601, 4700, 1316, 1556},
        {6000, 2600, 4700, 5415, 1555},  // too low for the browser: only the label moves
        {6000, 301, 4700, 5415, -744},
        {6000, 300, 4700, 5415, 7080},
        {301, 9720, 0, 8435, 8675},  // narrower than the browser's left edge
        {300, 9720, 8415, 8435, 8675},
    };
    for (const Case& c : cases) {
        // Each case starts from the default layout, so a rule that does not apply shows the
        // default's value.
        const ResizableLayout layout = ResizedLayout(ResizableLayout{}, c.width, c.height);
        EXPECT_EQ(layout.browser, (TwipsRect{1200, 240, c.browserWidth, c.browserHeight}))
            << c.width << "x" << c.height;
        EXPECT_EQ(layout.lblStatus, (TwipsRect{0, c.statusTop, c.width, 255}))
            << c.width << "x" << c.height;
        // The top label always spans the full width, whatever the height.
        EXPECT_EQ(layout.lblProgStatus, (TwipsRect{1200, 0, c.width, 255}));
    }
}

TEST(ResizedLayoutTest, RulesThatDoNotApplyKeepTheLastSize) {
    // Going from the wide layout to 200 by 200 triggers no rule for the browser or the status top,
    // so both keep the wide values; only the status width follows.
    const ResizableLayout wide = ResizedLayout(ResizableLayout{}, 15000, 12000);
    const ResizableLayout tiny = ResizedLayout(wide, 200, 200);
    EXPECT_EQ(tiny.browser, wide.browser);
    EXPECT_EQ(tiny.lblStatus.top, wide.lblStatus.top);
    EXPECT_EQ(tiny.lblStatus.width, 200);
}

// The browser's own commands: each goes to the browser or the window, headless as in a window.
TEST_F(WindowCommandsTest, BrowserCommandsReachTheBrowserAndTheWindow) {
    // Reload sends the browser to the current address again.
    browser.currentAddress = "http://guild.example.net/cgi-bin/report.cgi";
    EXPECT_TRUE(RunWindowCommand(session, window, "mnuReload"));
    EXPECT_EQ(browser.navigations, std::vector<std::string>{browser.currentAddress});
    EXPECT_TRUE(RunWindowCommand(session, window, "mnuStop"));
    EXPECT_EQ(browser.stops, 1);
    EXPECT_TRUE(RunWindowCommand(session, window, "mnuFind"));
    EXPECT_TRUE(RunWindowCommand(session, window, "mnuFindNext"));
    EXPECT_TRUE(RunWindowCommand(session, window, "mnuFindPrevious"));
    // Find shows the find bar once; Find Next and Find Previous each record one entry, false then
    // true in call order.
    EXPECT_EQ(window.findBarShown, 1);
    EXPECT_EQ(window.findsAgain, (std::vector<bool>{false, true}));

    EXPECT_TRUE(RunWindowCommand(session, window, "mnuCopyAddress"));
    // Copy Address puts the address on the clipboard and confirms it in the status line, not in a
    // box.
    EXPECT_EQ(shell.clipboard, browser.currentAddress);
    EXPECT_EQ(view.status, "Address copied: " + browser.currentAddress);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(WindowCommandsTest, BeforeAnyPageReloadAndCopyAddressHaveNothingToDo) {
    // With no current address, Reload navigates nowhere and Copy Address explains in the status
    // line, yet both still return true.
    EXPECT_TRUE(RunWindowCommand(session, window, "mnuReload"));
    EXPECT_TRUE(browser.navigations.empty());
    EXPECT_TRUE(RunWindowCommand(session, window, "mnuCopyAddress"));
    EXPECT_EQ(shell.clipboard, "");
    EXPECT_EQ(view.status, "No page is shown yet, so there is no address to copy.");
    EXPECT_TRUE(dialogs.messages.empty());
}

// Without a file manager the player still learns where the reports are, and has the path.
TEST_F(WindowCommandsTest, BattleReportsWithoutAFileManagerSayWhereTheFolderIs) {
    session.RecordsPath = "/data/MageRecords/guild/Dornwick(#347)/";
    // With no file manager, the command copies the path and names it on a line of its own in an
    // information box.
    shell.fileManager = false;
    EXPECT_TRUE(RunWindowCommand(session, window, "Command1"));
    EXPECT_TRUE(shell.openedFolders.empty());
    EXPECT_EQ(shell.clipboard, session.RecordsPath);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].text.find("\r\n" + session.RecordsPath + "\r\n"),
              std::string::npos)
        << dialogs.messages[0].text;
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Information);
}

// The keys table lists every key of the menus once, and the browser's keys a player looks for.
TEST_F(WindowCommandsTest, TheKeysTableListsEveryKeyOnce) {
    // Each shortcut line is the key, a tab, then the caption.
    EXPECT_TRUE(RunWindowCommand(session, window, "mnuKeys"));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    const std::string& keys = dialogs.messages[0].text;
    for (const WindowCommand& command : WindowCommands()) {
        if (command.shortcut.empty()) {
            continue;
        }
        const std::string line =
            std::string(command.shortcut) + "\t" + std::string(command.caption);
        // find equal to rfind means the line occurs at most once; the next check makes it exactly
        // once.
        EXPECT_EQ(keys.find(line), keys.rfind(line)) << line;
        EXPECT_NE(keys.find(line), std::string::npos) << line;
    }
    // These browser keys belong to no menu command but must still be listed.
    for (const char* line : {"F5\tReload", "Esc\tStop", "Alt+Left\tBack", "Alt+Right\tForward",
                             "Ctrl+F\tFind in Page...", "F3\tFind Next"}) {
        EXPECT_NE(keys.find(line), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace brannoc
