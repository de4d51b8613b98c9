// The recruiting, hero and item pages and the history, from the browser's events through the
// routing table and the window commands, as the window runs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "common/test_session.h"
#include "shell/navigation.h"
#include "shell/page_pipeline.h"
#include "shell/server_profiles.h"
#include "shell/startup.h"
#include "shell/window_commands.h"

namespace brannoc {
namespace {

namespace fs = std::filesystem;

// Pages loaded under this folder belong to the guild mage, whose records go under `mage`; kBlitz
// is a second server, used to leave it.
constexpr const char* kGuild = "http://guild.quorvel-game.net/cgi-bin/";
constexpr const char* kBlitz = "http://blitz.quorvel-game.net/cgi-bin/";

class MagePagesRoad : public ::testing::Test {
  protected:
    MagePagesRoad() {
        // The unit table the page handlers look up when they rewrite the fixtures below.
        t.SetUnits(
            {{"Pikeman", 125}, {"Archer", 45}, {"Archangel", 4000}, {"Knight Templar", 900}});
        // Guild server folder, then the name and number that the mainmenu.html fixture gives the
        // mage.
        mage = t.dataFolder() + "MageRecords/guild/Dornwick(#347)/";
    }

    // The navigation to address and the page it loads.
    void Load(const std::string& address, const std::string& body) {
        bool cancel = false;
        BeforeNavigate2(t.session, address, cancel);
        // A navigation the routing cancels fails here at its own address, not later at the body
        // check.
        ASSERT_FALSE(cancel) << address;
        t.browser.body = body;
        // Runs after the body is set because the handlers read t.browser.body and rewrite it in
        // place.
        DocumentComplete(t.session, address);
    }
    void LoadFixture(const std::string& address, const char* fixture) {
        Load(address, testing::Fixture(std::string("pages/fixtures/") + fixture));
    }
    std::string MageFile(const char* name) const { return testing::ReadWholeFile(mage + name); }

    testing::TestSession t;
    // Window commands run against this; the status line they set is read from t.window.
    RecordingWindow window;
    std::string mage;
};

TEST_F(MagePagesRoad, EachPageIsRoutedToItsHandler) {
    // The main menu names the mage first, so each later page is copied into its folder.
    LoadFixture(std::string(kGuild) + "mainmenu.cgi", "mainmenu.html");
    ASSERT_EQ(t.session.CurrentMage.Name, "Dornwick");

    // Both scripts share one handler, so the same fixture must come out with the same added
    // figure.
    for (const char* script : {"swords.cgi", "spawning.cgi"}) {
        LoadFixture(kGuild + std::string(script), "swords.html");
        EXPECT_NE(t.browser.body.find(">(1,250NP)</acronym>"), std::string::npos) << script;
    }
    // The guild rate: 8 experience per turn, 144 turns a day.
    LoadFixture(std::string(kGuild) + "hero.cgi", "hero.html");
    // 2000 experience at 8 a turn is 250 turns; 250 turns at 144 a day is about 1.74, shown as
    // 1.7.
    EXPECT_NE(t.browser.body.find("<td>Level 5 in Exp: 2000 Turns:250 Days:1.7<BR>TRADING Level "
                                  "3 - 15000 Geld Per Turn <br>"),
              std::string::npos)
        << t.browser.body;
    LoadFixture(std::string(kGuild) + "useitem.cgi", "useitem.html");
    EXPECT_NE(t.browser.body.find("<td>37.5% of items</td>"), std::string::npos);
    // The item count is taken from the page, not from the session's earlier state.
    EXPECT_EQ(t.session.CurrentMage.Items, 8);
    LoadFixture(std::string(kGuild) + "sellitem.cgi", "sellitem.html");
    EXPECT_NE(t.browser.body.find("</table><br><br>Total Value: 3,250"), std::string::npos);

    EXPECT_TRUE(t.dialogs.messages.empty());
    // No log file means no handler on this road failed.
    EXPECT_FALSE(fs::exists(mage + "Error.txt"));
    EXPECT_NE(MageFile("EveryPage/useitem.cgi.htm").find("% of items"), std::string::npos);
}

TEST_F(MagePagesRoad, AFailingPageIsShownAsTheGameSentItAndLogged) {
    LoadFixture(std::string(kGuild) + "mainmenu.cgi", "mainmenu.html");
    std::string sale = testing::Fixture("pages/fixtures/sellitem.html");
    // "Min Price" is 9 characters; replacing it removes the marker the sale handler looks for.
    sale.replace(sale.find("Min Price"), 9, "Price");
    Load(std::string(kGuild) + "sellitem.cgi", sale);
    // A failing handler leaves the page exactly as the game sent it.
    EXPECT_EQ(t.browser.body, sale);
    const std::string log = MageFile("Error.txt");
    EXPECT_NE(log.find(" DocumentComplete 'Min Price' not found in the sale page/sellitem.cgi "),
              std::string::npos)
        << log;
}

TEST_F(MagePagesRoad, ASwitchOfServerRecordsTheMageAndTheButtonShowsItsBest) {
    // A fixed local time makes the history line's date and time fields exact.
    t.clock.SetLocal(2026, 12, 15, 21, 4, 5);
    LoadFixture(std::string(kGuild) + "mainmenu.cgi", "mainmenu.html");
    LoadFixture(std::string(kGuild) + "report.cgi", "report.html");
    // A page on another server leaves the guild mage: its history and info are written and
    // CurrentMage is cleared.
    Load(std::string(kBlitz) + "build.cgi", "<p>no mage here</p>");

    EXPECT_EQ(MageFile("History.txt"),
              "#2026-12-15#,#21:04:05#,1234,120,250000,3,123456,3000,9000,1530,12,1043\r\n");
    EXPECT_EQ(MageFile("Info.txt"), "\"Dornwick\",347,,,\"guild\",\r\n");
    // A default MageStatus means no mage is named.
    EXPECT_EQ(t.session.CurrentMage, MageStatus{});

    // Until the next mage is named there is no history to show.
    EXPECT_TRUE(RunWindowCommand(t.session, window, "cmdHistory"));
    // The command reports success even when there is nothing to open.
    EXPECT_TRUE(t.browser.navigations.empty());

    // Back on the guild server the button shows the recorded mage's best figures.
    LoadFixture(std::string(kGuild) + "mainmenu.cgi", "mainmenu.html");
    EXPECT_TRUE(RunWindowCommand(t.session, window, "cmdHistory"));
    ASSERT_EQ(t.browser.navigations.size(), 1u);
    // The stats page is written into the mage folder and opened from there.
    EXPECT_EQ(t.browser.navigations.back(), mage + "HistoryStats.html");
    const std::string stats = MageFile("HistoryStats.html");
    // The figures come from the history line: 1234 as rank and 250000 as power, with thousands
    // separators.
    EXPECT_NE(stats.find("<h2>History</h2>Highest Rank: 1,234\r\n<BR>Highest Power: 250,000\r\n"),
              std::string::npos)
        << stats;
    EXPECT_TRUE(t.dialogs.messages.empty()) << t.dialogs.messages[0].text;

    // Away again: one record more, one line of info still.
    Load(std::string(kBlitz) + "build.cgi", "<p>no mage here</p>");
    const std::string history = MageFile("History.txt");
    // One line per record: two leavings, two records.
    EXPECT_EQ(std::count(history.begin(), history.end(), '\n'), 2);
    EXPECT_EQ(MageFile("Info.txt"), "\"Dornwick\",347,,,\"guild\",\r\n");
}

TEST_F(MagePagesRoad, ShutDownRecordsOnlyAKnownMage) {
    // With no mage named, ending writes no history anywhere.
    ShutDown(t.session);
    EXPECT_FALSE(fs::exists(t.dataFolder() + "MageRecords/History.txt"));
    EXPECT_TRUE(RunWindowCommand(t.session, window, "cmdHistory"));  // nothing to show
    EXPECT_TRUE(t.browser.navigations.empty());
    EXPECT_TRUE(t.dialogs.messages.empty());

    LoadFixture(std::string(kGuild) + "mainmenu.cgi", "mainmenu.html");
    ShutDown(t.session);
    // The history uses the session clock's default time, since this test does not set one.
    EXPECT_TRUE(MageFile("History.txt").starts_with("#2026-12-15#,#09:47:12#,1234,"));
}

TEST_F(MagePagesRoad, TestHeroRunsTheHeroPageOnThePageShown) {
    SelectServer(t.session, "app");
    // Choosing the app server gives the experience rate the hero page needs; "testhero" answers
    // the custom command's prompt.
    t.browser.body = testing::Fixture("pages/fixtures/hero.html");
    t.dialogs.answers = {"testhero"};
    EXPECT_TRUE(RunWindowCommand(t.session, window, "mnuCustom"));
    EXPECT_TRUE(t.browser.body.starts_with(t.session.CssHeader));
    // The same 2000 experience gives other turn and day figures here than on the guild server,
    // because the server is app.
    EXPECT_NE(t.browser.body.find("Level 5 in Exp: 2000 Turns:125 Days:1.3<BR>"),
              std::string::npos);

    // A page without heroes leaves an empty page.
    t.browser.body = "<p>no heroes</p>";
    t.dialogs.answers = {"testhero"};
    RunWindowCommand(t.session, window, "mnuCustom");
    // No heroes leaves an empty page, with no box and no navigation.
    EXPECT_EQ(t.browser.body, "");
    EXPECT_TRUE(t.dialogs.messages.empty());
    EXPECT_TRUE(t.browser.navigations.empty());
}

TEST_F(MagePagesRoad, TestHeroShowsAFailureAndLeavesThePage) {
    // No server chosen yet: no experience rate.
    const std::string hero = testing::Fixture("pages/fixtures/hero.html");
    t.browser.body = hero;
    t.dialogs.answers = {"testhero"};
    RunWindowCommand(t.session, window, "mnuCustom");
    // On failure the page is left untouched and one critical box says why.
    EXPECT_EQ(t.browser.body, hero);
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_EQ(t.dialogs.messages[0].icon, MessageIcon::Critical);
}

TEST_F(MagePagesRoad, TheHistoryButtonSaysOnTheStatusLineThatThereIsNoHistoryYet) {
    LoadFixture(std::string(kGuild) + "mainmenu.cgi", "mainmenu.html");
    EXPECT_TRUE(RunWindowCommand(t.session, window, "cmdHistory"));
    // The status line explains when the first record will be written, rather than opening an empty
    // page.
    EXPECT_EQ(t.window.status,
              "Dornwick has no history yet: its first record is written when you leave the mage "
              "(another server, or closing Brannoc).");
    EXPECT_TRUE(t.browser.navigations.empty());
    EXPECT_TRUE(t.dialogs.messages.empty());
}

}  // namespace
}  // namespace brannoc
