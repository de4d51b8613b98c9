// The page checks: each feature's failure on a game page, classified by feature and by what
// its reading missed, told once in the status line, shown in the Page Checks view and saved
// as a report.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "brannoc/version.h"
#include "common/test_session.h"
#include "logins/saved_logins.h"
#include "shell/navigation.h"
#include "shell/page_checks.h"
#include "shell/page_checks_view.h"
#include "shell/page_pipeline.h"

namespace brannoc {
namespace {

namespace fs = std::filesystem;

// The base of the guild server's scripts; Load and the checks add a script name to it.
constexpr const char* kGuild = "http://guild.quorvel-game.net/cgi-bin/";

class PageChecksRoad : public ::testing::Test {
  protected:
    PageChecksRoad() {
        // Units with these names and figures are what the fixtures' pages are read against.
        t.SetUnits(
            {{"Pikeman", 125}, {"Archer", 45}, {"Archangel", 4000}, {"Knight Templar", 900}});
        // The records folder of the fixture mage, where the error log is read from.
        mage = t.dataFolder() + "MageRecords/guild/Dornwick(#347)/";
    }

    // Runs a page through what the browser would do, first the navigation and then the finished
    // load with the given body. The assertion stops a test whose page would never have been
    // loaded.
    void Load(const std::string& script, const std::string& body) {
        bool cancel = false;
        BeforeNavigate2(t.session, kGuild + script, cancel);
        ASSERT_FALSE(cancel) << script;
        t.browser.body = body;
        DocumentComplete(t.session, kGuild + script);
    }
    static std::string Fixture(const std::string& name) { return testing::Fixture(name); }
    // The fixture with each `from` written as `to`.
    static std::string Changed(const std::string& name, const std::string& from,
                               const std::string& to) {
        // The expectation flags a `from` that isn't in the fixture, since that edit would change
        // nothing and the case would test the untouched page.
        std::string text = Fixture(name);
        EXPECT_NE(text.find(from), std::string::npos) << from;
        // The search goes on after the text just written, so an inserted `to` is never searched
        // again.
        for (std::size_t at = text.find(from); at != std::string::npos;
             at = text.find(from, at + to.size())) {
            text.replace(at, from.size(), to);
        }
        return text;
    }
    // The reference points into session.pageChecks and is only valid until that member is assigned
    // again.
    const FeatureCheck& Check(PageFeature feature) const {
        return t.session.pageChecks.Of(feature);
    }

    testing::TestSession t;
    std::string mage;
};

// One failure case: the script to load, the fixture it serves, the edit that breaks the page, the
// feature that should fail and the text its reading should report as missing.
struct Classified {
    const char* script;
    const char* fixture;
    const char* from;
    const char* to;
    PageFeature feature;
    const char* missing;
};

TEST_F(PageChecksRoad, EachFailureNamesItsFeatureAndWhatItsReadingMissed) {
    const Classified cases[] = {
        {"mainmenu.cgi", "pages/fixtures/mainmenu.html", "FORTRESS", "FORTS",
         PageFeature::MainMenuBox, "'FORTRESS' not found"},
        {"mainmenu.cgi", "pages/fixtures/mainmenu.html", ">4<", ">4x<", PageFeature::MainMenuBox,
         "'4x' is not a number"},
        {"report.cgi", "pages/fixtures/report.html", "Fortress", "Forts",
         PageFeature::PowerBreakdown, "'Fortress' not found"},
        {"report.cgi", "pages/fixtures/report.html", "Units Info.", "Army",
         PageFeature::PowerBreakdown, "'Units Info.' not found"},
        {"swords.cgi", "pages/fixtures/swords.html", "Your Bid", "Bid",
         PageFeature::RecruitingNotes, "'Your Bid' not found"},
        {"hero.cgi", "pages/fixtures/hero.html", "Skills", "Talents", PageFeature::HeroForecast,
         "'Skills' not found"},
        {"useitem.cgi", "pages/fixtures/useitem.html", "Sell Item", "Sell", PageFeature::ItemShares,
         "'Sell Item' not found"},
        {"sellitem.cgi", "pages/fixtures/sellitem.html", "Min Price", "Price",
         PageFeature::ItemShares, "'Min Price' not found"},
        {"siege.cgi", "battle/fixtures/battle.html", "Defender ", "Guardian ",
         PageFeature::BattleAnnotations, "'Defender ' not found"},
        {"siege.cgi", "battle/fixtures/battle.html", "Defender ", "Guardian ", PageFeature::Archive,
         "'Defender ' not found"},
    };
    for (const Classified& c : cases) {
        SCOPED_TRACE(std::string(c.script) + " without " + c.from);
        // Checks and messages are reset for each case, so every count starts at zero.
        t.session.pageChecks = PageChecks{};
        t.dialogs.messages.clear();
        // The main menu is loaded first so the session has the mage before the page under test.
        Load("mainmenu.cgi", Fixture("pages/fixtures/mainmenu.html"));
        const std::string page = Changed(c.fixture, c.from, c.to);
        Load(c.script, page);

        const FeatureCheck& check = Check(c.feature);
        ASSERT_TRUE(check.lastFailure.has_value());
        EXPECT_EQ(check.lastFailure->missing, c.missing);
        EXPECT_EQ(check.lastFailure->page.address, kGuild + std::string(c.script));
        // One failure in a row, because the checks were reset just before.
        EXPECT_EQ(check.failuresInRow, 1);
        // The kept copy is the page as handled, under the feature's own name.
        EXPECT_EQ(check.lastFailure->copyFile,
                  "PageCheck-" + std::string(FeatureSlug(c.feature)) + ".htm");
        EXPECT_NE(testing::ReadWholeFile(t.dataFolder() + check.lastFailure->copyFile).find(c.to),
                  std::string::npos);
        // The main menu and the status report keep their boxes beside the check.
        EXPECT_EQ(t.dialogs.messages.empty(), c.feature != PageFeature::MainMenuBox &&
                                                  c.feature != PageFeature::PowerBreakdown);
        // No other feature is taken for failing.
        for (std::size_t other = 0; other < kPageFeatureCount; ++other) {
            const auto feature = static_cast<PageFeature>(other);
            // The battle page's edit breaks both battle features, so each one may fail with the
            // other.
            const bool battle =
                c.feature == PageFeature::BattleAnnotations || c.feature == PageFeature::Archive;
            const bool alsoFails = battle && (feature == PageFeature::BattleAnnotations ||
                                              feature == PageFeature::Archive);
            if (feature != c.feature && !alsoFails) {
                EXPECT_FALSE(Check(feature).lastFailure.has_value()) << FeatureName(feature);
            }
        }
    }
}

TEST_F(PageChecksRoad, ALoginPageWithoutItsFormFailsTheLoginFilling) {
    t.browser.body = "<p>The login is closed for the night.</p>";
    // Only the finished load is run here, with no navigation before it.
    DocumentComplete(t.session, kGuild + std::string("login.pl"));
    const FeatureCheck& check = Check(PageFeature::LoginFilling);
    ASSERT_TRUE(check.lastFailure.has_value());
    EXPECT_EQ(check.lastFailure->missing, "the login form of the guild server not found");
    EXPECT_EQ(check.lastFailure->page.pageName, "Login page");
}

TEST_F(PageChecksRoad, TheStatusLineTellsAFeatureOnceAndAgainWhenItsPageSeemsChanged) {
    // The power breakdown works once first, so later failures of it can be read as a changed page.
    Load("mainmenu.cgi", Fixture("pages/fixtures/mainmenu.html"));
    Load("report.cgi", Fixture("pages/fixtures/report.html"));
    EXPECT_TRUE(Check(PageFeature::PowerBreakdown).lastWorked.has_value());
    const std::string changed = Changed("pages/fixtures/report.html", "Fortress", "Forts");

    Load("report.cgi", changed);
    EXPECT_EQ(t.window.status,
              "Status report: the power breakdown could not be added: "
              "'Fortress' not found. See Page Checks.");
    // The page stays as the game sent it (after the style sheet's header), with the report's
    // own box.
    EXPECT_EQ(t.browser.body, t.session.CssHeader + changed);
    // The report's own message box appears along with the check.
    EXPECT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_FALSE(t.session.pageChecks.PageMayHaveChanged(PageFeature::PowerBreakdown));

    Load("report.cgi", changed);
    // The second failure in a row isn't told, so the status line goes back to the address.
    EXPECT_EQ(t.window.status, kGuild + std::string("report.cgi"));
    Load("report.cgi", changed);
    // The third failure in a row of a feature that has worked before is told again, this time as a
    // possibly changed page.
    EXPECT_EQ(t.window.status,
              "Status report: the power breakdown could not be added 3 times in "
              "a row: the game's page may have changed. See Page Checks.");
    EXPECT_TRUE(t.session.pageChecks.PageMayHaveChanged(PageFeature::PowerBreakdown));
    // After that it stays quiet; the fourth failure is not told.
    Load("report.cgi", changed);
    EXPECT_EQ(t.window.status, kGuild + std::string("report.cgi"));

    // Another feature's first failure is told in its turn.
    Load("hero.cgi", Changed("pages/fixtures/hero.html", "Skills", "Talents"));
    EXPECT_EQ(t.window.status,
              "Heroes: the hero forecast could not be added: 'Skills' not "
              "found. See Page Checks.");

    // Working again ends the run of failures; the last failure stays to be seen.
    Load("report.cgi", Fixture("pages/fixtures/report.html"));
    // Working again resets the count to zero but keeps lastFailure.
    EXPECT_EQ(Check(PageFeature::PowerBreakdown).failuresInRow, 0);
    EXPECT_TRUE(Check(PageFeature::PowerBreakdown).lastFailure.has_value());
}

// The status report's failure box is the report's own answer to a page it can't read: the
// check is told beside it, never in its place, whether the breakdown is switched on or off.
TEST_F(PageChecksRoad, AStatusReportThatFailsShowsItsBoxBesideTheCheck) {
    const std::string changed = Changed("pages/fixtures/report.html", "Fortress", "Forts");
    // The same page is loaded with the breakdown switched on and then off. The box and its text
    // are the same either way, while the check and the status line only react when the breakdown
    // is on.
    for (const bool breakdown : {true, false}) {
        SCOPED_TRACE(breakdown ? "breakdown on" : "breakdown off");
        t.session.settings.features.StatusReportBreakdown = breakdown;
        t.session.pageChecks = PageChecks{};
        Load("mainmenu.cgi", Fixture("pages/fixtures/mainmenu.html"));
        t.dialogs.messages.clear();

        Load("report.cgi", changed);
        ASSERT_EQ(t.dialogs.messages.size(), 1u);
        const ShownMessage box = t.dialogs.messages[0];
        EXPECT_EQ(box.title, "Error?!  Tell me!");
        // As the report words it, while the check names the label the reading missed.
        EXPECT_EQ(box.text, "13 - Type mismatch ('Error' is not a number)");
        EXPECT_EQ(box.buttons, MessageButtons::Ok);
        EXPECT_EQ(box.icon, MessageIcon::Critical);
        const std::string told =
            "Status report: the power breakdown could not be added: "
            "'Fortress' not found. See Page Checks.";
        EXPECT_EQ(t.window.status, breakdown ? told : kGuild + std::string("report.cgi"));
        const FeatureCheck& check = Check(PageFeature::PowerBreakdown);
        EXPECT_EQ(check.lastFailure.has_value(), breakdown);

        // Each failure has its box; the status line says it once.
        Load("report.cgi", changed);
        EXPECT_EQ(t.dialogs.messages.size(), 2u);
        EXPECT_EQ(t.dialogs.messages.back().text, box.text);
        EXPECT_EQ(t.window.status, kGuild + std::string("report.cgi"));
        // With the breakdown off no check is recorded, so the count stays at zero.
        EXPECT_EQ(check.failuresInRow, breakdown ? 2 : 0);
    }
}

TEST_F(PageChecksRoad, AFeatureThatNeverWorkedIsNotTakenForAChangedPage) {
    Load("mainmenu.cgi", Fixture("pages/fixtures/mainmenu.html"));
    const std::string changed = Changed("pages/fixtures/report.html", "Fortress", "Forts");
    // Four failures of a feature that has never worked: the count grows, but the page is never
    // called changed and the status line ends on the address.
    for (int i = 0; i < 4; ++i) {
        Load("report.cgi", changed);
    }
    EXPECT_EQ(Check(PageFeature::PowerBreakdown).failuresInRow, 4);
    EXPECT_FALSE(t.session.pageChecks.PageMayHaveChanged(PageFeature::PowerBreakdown));
    EXPECT_EQ(t.window.status, kGuild + std::string("report.cgi"));
}

TEST_F(PageChecksRoad, TheErrorLogKeepsItsLinesBesideTheChecks) {
    Load("mainmenu.cgi", Fixture("pages/fixtures/mainmenu.html"));
    Load("sellitem.cgi", Changed("pages/fixtures/sellitem.html", "Min Price", "Price"));
    // The error log in the mage's records folder gets a DocumentComplete line with the missing
    // label, the page's name and its script.
    const std::string log = testing::ReadWholeFile(mage + "Error.txt");
    EXPECT_NE(log.find(" DocumentComplete 'Min Price' not found in the sale page/sellitem.cgi "),
              std::string::npos)
        << log;
}

TEST_F(PageChecksRoad, TheViewListsEachFeatureWithItsLastFailureAndCopy) {
    Load("mainmenu.cgi", Fixture("pages/fixtures/mainmenu.html"));
    Load("report.cgi", Changed("pages/fixtures/report.html", "Fortress", "Forts"));
    Load("hero.cgi", Fixture("pages/fixtures/hero.html"));

    // The command writes the view into the data folder and sends the browser to it.
    PageChecksCommand(t.session);
    ASSERT_FALSE(t.browser.navigations.empty());
    EXPECT_EQ(t.browser.navigations.back(), t.dataFolder() + kPageChecksPageName);
    const std::string view = testing::ReadWholeFile(t.dataFolder() + kPageChecksPageName);
    // Rows are keyed by the feature's slug; a failing feature shows its missing text and a link to
    // its kept copy.
    EXPECT_NE(view.find("<tr id=\"power-breakdown\"><td>The power breakdown</td><td "
                        "class=\"failing\">failing</td>"),
              std::string::npos)
        << view;
    EXPECT_NE(view.find("<td class=\"missing\">'Fortress' not found</td><td><a "
                        "href=\"PageCheck-power-breakdown.htm\">copy of the page</a>"),
              std::string::npos)
        << view;
    EXPECT_NE(view.find("<tr id=\"hero-forecast\"><td>The hero forecast</td><td "
                        "class=\"working\">working</td>"),
              std::string::npos);
    // The archive has not been seen yet and is still shown with the working class.
    EXPECT_NE(view.find("<tr id=\"archive\"><td>The archive</td><td class=\"working\">not seen "
                        "yet</td>"),
              std::string::npos);
    EXPECT_EQ(view.find("<script"), std::string::npos);
}

TEST(PageChecksView, WhatAPageSuppliedIsTextOnce) {
    PageChecks checks;
    // A failure whose address and missing text carry markup.
    checks.Failed(PageFeature::ItemShares,
                  {{0, "Use item", "http://guild.x/cgi-bin/useitem.cgi\"><script>a()</script>"},
                   "'<img src=x onerror=b()>&amp;' is not a number",
                   "PageCheck-item-shares.htm"});
    FixedClock clock;
    const std::string view = PageChecksPage(checks, clock);
    EXPECT_EQ(view.find("<script"), std::string::npos);
    EXPECT_EQ(view.find("<img"), std::string::npos);
    // Markup from the page is shown as text. "&amp;" turning into "&amp;amp;" shows the text was
    // escaped once, with no unescaping first.
    EXPECT_NE(view.find("useitem.cgi&quot;&gt;&lt;script&gt;a()&lt;/script&gt;)"),
              std::string::npos)
        << view;
    EXPECT_NE(view.find("&lt;img src=x onerror=b()&gt;&amp;amp;"), std::string::npos) << view;
}

TEST_F(PageChecksRoad, TheReportHoldsTheChecksTheVersionAndTheFailingCopiesButNoPassword) {
    const std::string password = "s3cret-Pass!";
    // A password is stored with the secrets and a mage name with the settings, so the login form
    // below gets filled from them.
    t.secrets.Write(kSettingsApplication, kLoginSection, "GuildPass", password);
    t.settings.Write(kSettingsApplication, kLoginSection, "GuildMage", "Dornwick");
    t.browser.body =
        "<form action=\"http://guild.quorvel-game.net/cgi-bin/login.pl\" "
        "method=post>Mage <input name=mage><input type=password name=pw></form>";
    DocumentComplete(t.session, kGuild + std::string("login.pl"));
    // The form was filled, so the login filling is recorded as working.
    ASSERT_FALSE(t.browser.fills.empty());
    EXPECT_TRUE(Check(PageFeature::LoginFilling).lastWorked.has_value());
    Load("mainmenu.cgi", Fixture("pages/fixtures/mainmenu.html"));
    Load("report.cgi", Changed("pages/fixtures/report.html", "Fortress", "Forts"));
    t.browser.body = "<p>login closed</p>";
    // A login page without its form fails the login filling after it has worked.
    DocumentComplete(t.session, kGuild + std::string("login.pl"));

    // The report contains the program version, each feature's state and missing text on CRLF
    // lines, and the kept copies of failing pages: the broken status report with its Forts row and
    // the closed login page.
    const std::string path = SavePageChecksReportCommand(t.session);
    EXPECT_EQ(path, t.dataFolder() + kPageChecksReportName);
    const std::string report = testing::ReadWholeFile(path);
    EXPECT_NE(report.find(std::string("Version: ") + kBrannocVersion), std::string::npos);
    EXPECT_NE(report.find("The power breakdown: failing\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find(": 'Fortress' not found\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("<tr><td class=label>Forts</td><td>3</td></tr>"), std::string::npos);
    EXPECT_NE(report.find("<p>login closed</p>"), std::string::npos);
    // No regular file in the data folder holds the password, the saved report included.
    for (const auto& file : fs::directory_iterator(t.dataFolder())) {
        if (file.is_regular_file()) {
            EXPECT_EQ(testing::ReadWholeFile(file.path().string()).find(password),
                      std::string::npos)
                << file.path();
        }
    }
    ASSERT_FALSE(t.dialogs.messages.empty());
    // The user is told where the report was saved, and the data folder is opened on the desktop.
    EXPECT_NE(t.dialogs.messages.back().text.find(path), std::string::npos);
    EXPECT_EQ(t.shell.openedFolders.back(), t.dataFolder());
}

}  // namespace
}  // namespace brannoc
