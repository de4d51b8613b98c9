// The saved passwords in a real Secret Service. The suite SecretServiceTest runs on a private
// session bus with an unlocked keyring (with-keyring.sh); NoSecretServiceTest on a bus address
// where nobody listens.
#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/protected_login_store.h"
#include "app/qt_settings_store.h"
#include "common/files_holding.h"
#include "headless/headless_platform.h"
#include "headless/queued_login_offer_bar.h"
#include "logins/saved_logins.h"
#include "shell/page_pipeline.h"
#include "shell/session_state.h"
#include "shell/startup.h"
#include "shell/window_commands.h"
#include "system/system_clock.h"

namespace brannoc::app {
namespace {

namespace fs = std::filesystem;
using ::brannoc::testing::FilesHolding;

// A session over the real settings and secret store, everything else in memory.
class RealStores : public ::testing::Test {
  protected:
    // Runs before each test, so every test gets fresh temporary folders and a fresh session over
    // them.
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        settingsFolder = folder.filePath(QStringLiteral("config")).toStdString();
        // The data folder keeps a trailing slash because every later path is built by appending to
        // it, as in dataFolder + "MageRecords/debug.htm".
        dataFolder = folder.filePath(QStringLiteral("data")).toStdString() + "/";
        // The first test's last file check looks for the debug save's copy of the login page
        // inside EveryPage, under this folder.
        fs::create_directories(dataFolder + "MageRecords/EveryPage");
        // User-scope INI settings go to the temporary config folder, which the tests then search
        // file by file; the mage name showing up there confirms the settings store writes into it.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           QString::fromStdString(settingsFolder));
        // Every member handed over here is declared before session, so each one is destroyed after
        // the session that uses it.
        session = std::make_unique<SessionState>(
            PlatformServices{browser, dialogs, settings, secrets, http, shell, clock, events, view,
                             notifier, loginOffer, unitFilesBar},
            ProgramSettings{}, dataFolder);
        // The hooks are bound before the header, records path and game address are set; the
        // address is on the same host as the login page loaded in the first test.
        BindSessionHooks(*session);
        session->CssHeader = "<HEAD></HEAD>";
        session->RecordsPath = session->RecordsRoot();
        session->CgiBaseUrl = "http://guild.quorvel-game.net/cgi-bin/";
    }

    QTemporaryDir folder;
    std::string settingsFolder;
    std::string dataFolder;
    MemoryBrowser browser;
    RecordingDialogs dialogs;
    QtSettingsStore settings;
    ProtectedLoginStore secrets;
    OfflineHttpClient http;
    HeadlessShell shell;
    SystemClock clock;
    NoEventPump events;
    MemoryWindowView view;
    RecordingNotifier notifier;
    QueuedLoginOfferBar loginOffer;
    RecordingUnitFilesBar unitFilesBar;
    RecordingWindow window;
    std::unique_ptr<SessionState> session;
};

using SecretServiceTest = RealStores;
using NoSecretServiceTest = RealStores;

// A form with an empty input of type password, the input the first test checks the browser's fill
// against.
const std::string kLoginForm =
    "<form><td>Mage Name</td><td><input name=mage></td><td>Password</td><td><input "
    "type=password name=password value=\"\"></td></form>";

TEST_F(SecretServiceTest, ASavedPasswordLivesOnlyInTheSecretService) {
    EXPECT_EQ(secrets.UnreachableReason(), std::nullopt);
    // The process id makes the password unique to this run, so a value left in the keyring or on
    // disk by another run cannot make the reads or file searches pass.
    const std::string password = "Kr4k3n-" + std::to_string(::getpid()) + "-pw";
    dialogs.answers = {"Dornwick", password};
    ASSERT_TRUE(RunWindowCommand(*session, window, "mnuSaveGuild"));
    // The streamed message, which indexes messages[0], is only evaluated when the assertion fails,
    // that is when messages is not empty.
    ASSERT_TRUE(dialogs.messages.empty()) << dialogs.messages[0].text;

    // A store of its own finds it again, under the application, section and key.
    ProtectedLoginStore another;
    std::string read;
    // Read returns whether an entry exists under application, section and key; the two misses
    // below change just the key or just the application.
    ASSERT_TRUE(another.Read("Quorvel", "Settings", "GuildPass", read));
    EXPECT_EQ(read, password);
    EXPECT_FALSE(another.Read("Quorvel", "Settings", "AppPass", read));
    EXPECT_FALSE(another.Read("Other", "Settings", "GuildPass", read));

    // The login page is filled in the browser, and only there: its password input gets it
    // (recorded by the in-memory browser as its length).
    browser.body = kLoginForm;
    DocumentComplete(*session, "http://guild.quorvel-game.net/cgi-bin/login.pl");
    // Of the two fills, the second is the password input, and it holds one star per character of
    // the password.
    ASSERT_EQ(browser.fills.size(), 2u);
    EXPECT_EQ(browser.fills[1].inputType, "password");
    EXPECT_EQ(browser.fills[1].value, std::string(password.size(), '*'));
    ASSERT_TRUE(RunWindowCommand(*session, window, "mnuDebugSave"));
    EXPECT_TRUE(fs::exists(dataFolder + "MageRecords/debug.htm"));
    EXPECT_TRUE(fs::exists(dataFolder + "MageRecords/EveryPage/login.pl.htm"));

    EXPECT_EQ(settings.Read("Quorvel", "Settings", "GuildMage", ""), "Dornwick");
    // FilesHolding lists the files under a folder that contain the text; the mage name found in
    // the settings folder shows the search does see what was written there.
    EXPECT_TRUE(FilesHolding(dataFolder, password).empty());
    EXPECT_TRUE(FilesHolding(settingsFolder, password).empty());
    EXPECT_FALSE(FilesHolding(settingsFolder, "Dornwick").empty());

    // Saving again replaces it.
    dialogs.answers = {"Dornwick", "second"};
    ASSERT_TRUE(RunWindowCommand(*session, window, "mnuSaveGuild"));
    ASSERT_TRUE(another.Read("Quorvel", "Settings", "GuildPass", read));
    EXPECT_EQ(read, "second");
}

TEST_F(SecretServiceTest, APlainPasswordOfAnOlderInstallationIsMovedIn) {
    const std::string password = "old-plain-" + std::to_string(::getpid());
    settings.Write("Quorvel", "Settings", "AppPass", password);
    ASSERT_FALSE(FilesHolding(settingsFolder, password).empty());

    // Reading the server's password finds the plain value in the settings, moves it into the
    // secret store and blanks the setting: the read gives an empty string rather than the "?"
    // default.
    EXPECT_EQ(ReadSavedPassword({settings, secrets}, *FindSavedLoginServer("app")), password);
    EXPECT_TRUE(FilesHolding(settingsFolder, password).empty());
    EXPECT_EQ(settings.Read("Quorvel", "Settings", "AppPass", "?"), "");
    std::string read;
    ASSERT_TRUE(secrets.Read("Quorvel", "Settings", "AppPass", read));
    EXPECT_EQ(read, password);
}

TEST_F(NoSecretServiceTest, SavingTellsTheUserAndKeepsNoPassword) {
    const std::optional<std::string> reason = secrets.UnreachableReason();
    ASSERT_TRUE(reason.has_value());
    EXPECT_TRUE(reason->starts_with("The desktop's secret store (Secret Service) can't be reached"))
        << *reason;
    dialogs.answers = {"Dornwick", "never-stored"};
    ASSERT_TRUE(RunWindowCommand(*session, window, "mnuSaveGuild"));
    // Exactly one message: why nothing was saved, with the note about plain files further on in
    // the same text.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.starts_with(
        "The password was not saved. The desktop's secret store (Secret Service) can't be "
        "reached ("))
        << dialogs.messages[0].text;
    EXPECT_NE(dialogs.messages[0].text.find("Brannoc keeps no password in a plain file."),
              std::string::npos);
    // Only the password is refused; the mage name is still written to the settings.
    EXPECT_EQ(settings.Read("Quorvel", "Settings", "GuildMage", ""), "Dornwick");
    EXPECT_TRUE(FilesHolding(settingsFolder, "never-stored").empty());
    EXPECT_TRUE(FilesHolding(dataFolder, "never-stored").empty());

    // An older plain password is still used, and left where it is.
    settings.Write("Quorvel", "Settings", "BlitzPass", "old-plain");
    // Without a reachable secret store, a plain password from before is returned as it is and
    // stays in the settings, unlike the move in the test above.
    EXPECT_EQ(ReadSavedPassword({settings, secrets}, *FindSavedLoginServer("blitz")), "old-plain");
    EXPECT_EQ(settings.Read("Quorvel", "Settings", "BlitzPass", ""), "old-plain");
}

}  // namespace
}  // namespace brannoc::app
