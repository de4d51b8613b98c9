// Saved logins and the diagnostics in the real window against the demo game: the passwords in
// the real Secret Service, the forms filled in the real browser, the files on disk.
#include <gtest/gtest.h>

#include <libsecret/secret.h>

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QtTest/QTest>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "app/data_folder.h"
#include "app/main_window.h"
#include "app/saved_login_schema.h"
#include "app/script_call.h"
#include "app_test_support.h"
#include "common/files_holding.h"
#include "demo/demo_game.h"
#include "demo_window_test.h"
#include "login_window_fixture.h"
#include "one_page_server.h"
#include "shell/server_profiles.h"

namespace brannoc::app::testing {
namespace {

namespace fs = std::filesystem;
using ::brannoc::testing::FilesHolding;

// Saves a guild login through two answered boxes, opens the start page, checks that only the guild
// form is filled, then logs in with one click. Finally it checks that no file in the settings
// folder or the data folder holds the password.
TEST_F(LoginWindowTest, SavedLoginFillsTheStartPageAndLoggingInTakesOneClick) {
    SaveGuildLogin();
    // SaveGuildLogin answers exactly two boxes: the mage name shown in clear and the password
    // masked.
    ASSERT_EQ(answerer_.boxes.size(), 2u);
    EXPECT_EQ(answerer_.boxes[0].text, "Guild Mage Name to save: ");
    EXPECT_FALSE(answerer_.boxes[0].masked);
    EXPECT_EQ(answerer_.boxes[1].text, "Guild Password to save: ");
    EXPECT_TRUE(answerer_.boxes[1].masked);

    // The mark is taken before the command, so WaitForEvent only counts events that come after it.
    const int mark = Mark();
    window_->RunCommand(QStringLiteral("mnuLogin"));
    // Passing false waits for the start page as a completed document, not as a page written back.
    ASSERT_TRUE(WaitForEvent(mark, false, StartPageUrl()));
    const QString guildForm = QStringLiteral("//guild.");
    // The name is polled rather than read once, because the fill may land after the document
    // completes. Once the name is there, the password is read directly.
    ASSERT_TRUE(WaitUntil([&] { return FieldValue(guildForm, "mage") == "Dornwick"; }));
    EXPECT_EQ(FieldValue(guildForm, "password"), kGuildPassword);
    // The app and blitz forms stay empty because only the guild login was saved.
    EXPECT_EQ(FieldValue(QStringLiteral("//app."), "mage"), "");
    EXPECT_EQ(FieldValue(QStringLiteral("//blitz."), "password"), "");

    // One click on the guild form's button: the demo lets the mage in, to the main menu.
    const int beforeClick = Mark();
    RunScript(Page(), QStringLiteral("document.querySelector('form[action*=\"//guild.\"] "
                                     "input[type=submit]').click()"));
    // The demo answers with its main menu. Passing true waits for that page to be written back,
    // and only then is the status label read.
    ASSERT_TRUE(WaitForEvent(beforeClick, true, QUrl(Address("guild", "/cgi-bin/mainmenu.cgi"))));
    EXPECT_TRUE(window_->findChild<QLabel*>(QStringLiteral("lblProgStatus"))
                    ->text()
                    .contains(QStringLiteral("Mage: Dornwick(#347)")));

    EXPECT_TRUE(FilesHolding(settingsFolder_, kGuildPassword.toStdString()).empty());
    EXPECT_TRUE(FilesHolding(dataFolder_, kGuildPassword.toStdString()).empty());
}

// The game's own login page is filled from the keyring. Yet neither the page copy nor the debug
// file nor the debug window keeps the filled value.
TEST_F(LoginWindowTest, TheGameLoginPageIsFilledButNothingShownOrSavedHoldsThePassword) {
    SaveGuildLogin();
    // The page copy is written under EveryPage, so that folder must exist before the page is
    // opened.
    fs::create_directories(GuildRecords() + "EveryPage");
    // As when the guild mage is being played: a server switch would leave its folder.
    SelectServer(window_->session(), "guild");
    window_->session().RecordsPath = GuildRecords();

    const int mark = Mark();
    window_->browser().Navigate(Address("guild", "/cgi-bin/login.pl").toStdString());
    ASSERT_TRUE(WaitForEvent(mark, true, QUrl(Address("guild", "/cgi-bin/login.pl"))));
    const QString form = QStringLiteral("/cgi-bin/login.pl");
    EXPECT_EQ(FieldValue(form, "mage"), "Dornwick");
    EXPECT_EQ(FieldValue(form, "password"), kGuildPassword);

    // This is the markup a filled password would leave behind, e.g. value="dornwick-demo".
    const std::string filled = "value=\"" + kGuildPassword.toStdString() + "\"";
    // mnuDebugSave writes debug.htm into the records folder and mnuDebugString opens the debug
    // window. Both are waited for together below.
    window_->RunCommand(QStringLiteral("mnuDebugSave"));
    window_->RunCommand(QStringLiteral("mnuDebugString"));
    // Both read the page in view, which the browser answers in its own time.
    ASSERT_TRUE(WaitUntil([&] {
        return fs::exists(GuildRecords() + "debug.htm") && window_->debugStringWindow().isVisible();
    }));
    const std::string copy = ReadFile(GuildRecords() + "EveryPage/login.pl.htm");
    const std::string debug = ReadFile(GuildRecords() + "debug.htm");
    // The copy keeps the empty value attribute exactly as the game served it.
    EXPECT_NE(copy.find("<input type=password name=password size=20 value=\"\">"),
              std::string::npos)
        << copy;
    // The debug file holds the page in view as written, its style sheet header and all.
    EXPECT_NE(debug.find("<input type=password name=password size=20 value=\"\">"),
              std::string::npos)
        << debug;
    EXPECT_EQ(debug.find(filled), std::string::npos);
    EXPECT_EQ(copy.find(filled), std::string::npos);
    EXPECT_EQ(copy.find("value=\"Dornwick\""), std::string::npos);

    DebugStringWindow& debugWindow = window_->debugStringWindow();
    EXPECT_TRUE(debugWindow.isVisible());
    EXPECT_EQ(debugWindow.windowTitle(), "String Debug");
    const QString shown = debugWindow.textBox().toPlainText();
    // The debug file is the style sheet header, then the text the window shows, then "\r\n". So
    // the window shows the page without the header and without the final line end.
    EXPECT_EQ(window_->session().CssHeader + shown.toStdString() + "\r\n", debug);
    EXPECT_EQ(debugWindow.textBox().textCursor().selectionStart(), 1);
    EXPECT_EQ(debugWindow.textBox().textCursor().selectionEnd(), 2);

    EXPECT_TRUE(FilesHolding(settingsFolder_, kGuildPassword.toStdString()).empty());
    // In the data folder only the filled attribute is searched for, not the bare password.
    EXPECT_TRUE(FilesHolding(dataFolder_, filled).empty());
}

// A login form served from evil.localhost, outside the game's domain, must not be filled with the
// saved guild login.
TEST_F(LoginWindowTest, ALoginPageOnAnotherHostGetsNothing) {
    SaveGuildLogin();
    OnePageServer server(
        "<html><body><form method=post action=login.pl><table><tr><td>Mage Name</td><td><input "
        "name=mage></td></tr><tr><td>Password</td><td><input type=password name=password "
        "value=\"\"></td></tr></table></form></body></html>");
    const QString address =
        QStringLiteral("http://evil.localhost:%1/cgi-bin/login.pl").arg(server.port());
    const int mark = Mark();
    window_->browser().Navigate(address.toStdString());
    // Only a completed document is awaited here. The header check that follows makes sure the
    // fields are read after the page was handled, so a fill that came late would still be caught.
    ASSERT_TRUE(WaitForEvent(mark, false, QUrl(address)));
    // The pipeline has had its say once the page carries the style sheet header.
    ASSERT_TRUE(WaitUntil([&] {
        return RunScript(Page(), QStringLiteral("document.body.innerHTML"))
            .toString()
            .contains(QStringLiteral("mainmenu.css"));
    }));
    EXPECT_EQ(FieldValue(QStringLiteral("login.pl"), "mage"), "");
    EXPECT_EQ(FieldValue(QStringLiteral("login.pl"), "password"), "");
}

TEST_F(LoginWindowTest, DebugWindowTextBoxFollowsItsSize) {
    window_->RunCommand(QStringLiteral("mnuDebugString"));
    DebugStringWindow& debugWindow = window_->debugStringWindow();
    ASSERT_TRUE(WaitUntil([&] { return debugWindow.isVisible(); }));
    debugWindow.resize(600, 400);
    ASSERT_TRUE(WaitUntil([&] { return debugWindow.size() == QSize(600, 400); }));
    const QSize outer = debugWindow.frameGeometry().size();
    const QRect box = debugWindow.textBox().geometry();
    // The text box sits 8 pixels in from the top and the left.
    EXPECT_EQ(box.topLeft(), QPoint(8, 8));
    // Width and height follow the outer frame. For example, an outer width of 616 gives (9240 −
    // 100) / 15 = 609.33, which rounds to 609. An outer height of 432 gives (6480 − 200) / 15 =
    // 418.67, which rounds to 419.
    EXPECT_EQ(box.width(), qRound((outer.width() * 15 - 100) / 15.0));
    EXPECT_EQ(box.height(), qRound((outer.height() * 15 - 200) / 15.0));

    // A selection of no characters is taken as one; one past the text's end is cut short.
    debugWindow.ShowDebugString("abc", 0, 0);
    EXPECT_EQ(debugWindow.textBox().toPlainText(), "abc");
    EXPECT_EQ(debugWindow.textBox().textCursor().selectionStart(), 0);
    EXPECT_EQ(debugWindow.textBox().textCursor().selectionEnd(), 1);
    debugWindow.ShowDebugString("abc", 2, 5);
    // The selection ends at 3, the length of "abc".
    EXPECT_EQ(debugWindow.textBox().textCursor().selectionStart(), 2);
    EXPECT_EQ(debugWindow.textBox().textCursor().selectionEnd(), 3);
}

// Page playback for the mage answered as "guild" opens that mage's saved main menu from disk.
// Links in the copy lead to their saved copies, and the menu item is checked and disabled until it
// is run again.
TEST_F(LoginWindowTest, PagePlaybackShowsTheSavedMainMenuOfTheChosenMage) {
    const std::string copies = GuildRecords() + "EveryPage/";
    fs::create_directories(copies);
    std::ofstream(copies + "mainmenu.cgi.htm", std::ios::binary)
        << "<html><body><p>Saved main menu</p><a href=report.cgi>Status</a></body></html>";
    std::ofstream(copies + "report.cgi.htm", std::ios::binary)
        << "<html><body><p>Saved status report</p></body></html>";

    answerer_.answers = {QStringLiteral("guild")};
    window_->RunCommand(QStringLiteral("mnuEveryPage"));
    auto* item = window_->findChild<QAction*>(QStringLiteral("mnuEveryPage"));
    EXPECT_TRUE(item->isChecked());
    EXPECT_FALSE(item->isEnabled());
    const QUrl saved = QUrl::fromLocalFile(QString::fromStdString(copies + "mainmenu.cgi.htm"));
    // Mark 0 accepts any event since the test began, since the playback command ran before any
    // mark was taken.
    ASSERT_TRUE(WaitForEvent(0, false, saved));
    EXPECT_EQ(window_->session().ServerKey, "Debug");

    // A game script is served from its saved copy in the mage's folder ("#" and all).
    const int mark = Mark();
    // Where the copy's link "report.cgi" leads, next to the copy.
    window_->browser().Navigate(
        WebBrowser::AddressOf(QUrl::fromLocalFile(QString::fromStdString(copies + "report.cgi"))));
    // The address of report.cgi next to the copies loads the saved report.cgi.htm.
    ASSERT_TRUE(WaitForEvent(
        mark, false, QUrl::fromLocalFile(QString::fromStdString(copies + "report.cgi.htm"))))
        << Page().url().toString().toStdString() << " after " << EventsText();

    // Running the command a second time ends playback and returns to the start page. The mark from
    // before the report is reused, so only a start page reached after it counts.
    window_->RunCommand(QStringLiteral("mnuEveryPage"));
    EXPECT_FALSE(item->isChecked());
    EXPECT_TRUE(WaitForEvent(mark, false, StartPageUrl()));
}

// All six save and forget items are enabled when a keyring answers, and none has a tooltip of its
// own. A save then asks two boxes and stores the password, and a forget clears both the password
// and the saved name.
TEST_F(LoginWindowTest, TheOptionsMenuSavesAndForgetsThroughItsBoxes) {
    for (const char* name : {"mnuSaveApp", "mnuSaveBlitz", "mnuSaveGuild", "mnuForgetApp",
                             "mnuForgetBlitz", "mnuForgetGuild"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(Item(name), nullptr);
        EXPECT_TRUE(Item(name)->isEnabled());
        EXPECT_EQ(Item(name)->toolTip(), Item(name)->text());  // no tip of its own
    }
    EXPECT_TRUE(window_->findChild<QMenu*>(QStringLiteral("mnuOptions"))->isEnabled());

    answerer_.answers = {QStringLiteral("Dornwick"), kGuildPassword};
    Item("mnuSaveGuild")->trigger();
    ASSERT_EQ(answerer_.boxes.size(), 2u);
    EXPECT_TRUE(answerer_.boxes[1].masked);
    EXPECT_EQ(KeyringPassword("GuildPass"), kGuildPassword.toStdString());

    Item("mnuForgetGuild")->trigger();
    // value_or("") accepts either a missing item (nullopt) or an empty one.
    EXPECT_EQ(KeyringPassword("GuildPass").value_or(""), "");
    EXPECT_EQ(window_->session().platform.settings.Read("Quorvel", "Settings", "GuildMage", "?"),
              "");
    // Forgetting asks no box of its own, so the count stays at the two from the save.
    EXPECT_EQ(answerer_.boxes.size(), 2u);
}

// A login the player typed and the game accepted is offered. Remember stores it in the keyring and
// in the settings only, and the next visit to the login page is filled with it.
TEST_F(LoginWindowTest, ATypedLoginIsRememberedInTheKeyringAndFillsTheNextVisit) {
    ASSERT_TRUE(SendTypedLogin(QStringLiteral("Dornwick"), kGuildPassword));
    LoginBar& bar = window_->loginBar();
    EXPECT_TRUE(bar.isVisible());
    EXPECT_EQ(bar.findChild<QLabel*>(QStringLiteral("lblRememberLogin"))->text(),
              "Remember the login of Dornwick for the Guild Server?");
    // The channel that brought the login is not the page's.
    EXPECT_EQ(RunScript(Page(), QStringLiteral("typeof qt + ' ' + typeof QWebChannel")).toString(),
              "undefined undefined");
    // Nothing reaches the keyring before the player answers the bar.
    EXPECT_EQ(KeyringPassword("GuildPass").value_or(""), "");

    BarButton("cmdRememberLogin")->click();
    EXPECT_FALSE(bar.isVisible());
    EXPECT_EQ(KeyringPassword("GuildPass"), kGuildPassword.toStdString());
    EXPECT_EQ(window_->session().platform.settings.Read("Quorvel", "Settings", "GuildMage", ""),
              "Dornwick");
    // Every file under the home folder and the test folder is searched, so a password written
    // anywhere outside the keyring would be found.
    for (const QString& folder : {QDir::homePath(), folder_.path()}) {
        EXPECT_TRUE(FilesHolding(folder.toStdString(), kGuildPassword.toStdString()).empty())
            << folder.toStdString();
    }

    // The next visit is filled, and sending the same login again asks nothing.
    EXPECT_FALSE(SendTypedLogin(QStringLiteral("Dornwick"), kGuildPassword));
    EXPECT_FALSE(bar.isVisible());
    const int mark = Mark();
    window_->browser().Navigate(Address("guild", "/cgi-bin/login.pl").toStdString());
    ASSERT_TRUE(WaitForEvent(mark, true, QUrl(Address("guild", "/cgi-bin/login.pl"))));
    EXPECT_EQ(FieldValue(QStringLiteral("/cgi-bin/login.pl"), "password"), kGuildPassword);
}

// Not now stores nothing, so the next identical login is offered again. Never remember sets
// GuildNeverRemember to "1", and after that the same login raises no offer and nothing is stored.
TEST_F(LoginWindowTest, NotNowStoresNothingAndNeverKeepsQuietForTheServer) {
    LoginBar& bar = window_->loginBar();
    ASSERT_TRUE(SendTypedLogin(QStringLiteral("Dornwick"), kGuildPassword));
    BarButton("cmdNotNow")->click();
    EXPECT_FALSE(bar.isVisible());
    EXPECT_EQ(KeyringPassword("GuildPass").value_or(""), "");

    ASSERT_TRUE(SendTypedLogin(QStringLiteral("Dornwick"), kGuildPassword));
    BarButton("cmdNeverRemember")->click();
    EXPECT_EQ(
        window_->session().platform.settings.Read("Quorvel", "Settings", "GuildNeverRemember", ""),
        "1");

    // The login is the same one the player already declined to have remembered, so no offer
    // follows.
    EXPECT_FALSE(SendTypedLogin(QStringLiteral("Dornwick"), kGuildPassword));
    EXPECT_FALSE(bar.isVisible());
    EXPECT_EQ(KeyringPassword("GuildPass").value_or(""), "");
    EXPECT_EQ(window_->session().platform.settings.Read("Quorvel", "Settings", "GuildMage", ""),
              "");
}

// Run where no Secret Service answers.
using NoKeyringWindowTest = DemoWindowTest;

// With no Secret Service reachable, all six save and forget items are disabled and each one's
// tooltip starts with the reason.
TEST_F(NoKeyringWindowTest, TheLoginCommandsAreDisabledAndSayWhy) {
    for (const char* name : {"mnuSaveApp", "mnuSaveBlitz", "mnuSaveGuild", "mnuForgetApp",
                             "mnuForgetBlitz", "mnuForgetGuild"}) {
        SCOPED_TRACE(name);
        const QAction* item = window_->findChild<QAction*>(QLatin1String(name));
        EXPECT_FALSE(item->isEnabled());
        EXPECT_TRUE(item->toolTip().startsWith(
            "Logins can't be saved now. The desktop's secret store (Secret Service) can't be "
            "reached"))
            << item->toolTip().toStdString();
    }
    auto* options = window_->findChild<QMenu*>(QStringLiteral("mnuOptions"));
    // The menu itself stays enabled and shows its tooltips, so the player can still open it and
    // read why the items are off.
    EXPECT_TRUE(options->isEnabled());
    EXPECT_TRUE(options->toolTipsVisible());
}

}  // namespace
}  // namespace brannoc::app::testing
