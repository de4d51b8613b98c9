/*
 * Tests GetMain on the main menu page. It reads the mage's name, number and figures into the
 * session's CurrentMage and opens the records folder for that server, name and number. It then
 * inserts a SPECIAL box after the War Room table, with chronicle links carrying the mage number
 * and the note saved for the server. Reading stops at the first failure: the figures read so far
 * stay, no box is added, and one critical dialog appears while Error.txt and ErrorMain.html are
 * written into the mage folder. GetMain never writes to the browser itself.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/page_fixture.h"
#include "pages/main_menu_page.h"
#include "text/text_search.h"

namespace brannoc {
namespace {

namespace fs = std::filesystem;

class MainMenuPage : public ::testing::Test {
  protected:
    // The server key becomes part of the records folder path.
    MainMenuPage() { t.session.ServerKey = "guild"; }

    // The page as it arrives, with the session's CSS header in front of the fixture.
    std::string Page() const {
        return t.session.CssHeader + testing::Fixture("pages/fixtures/mainmenu.html");
    }
    std::string MageFolder() const { return t.dataFolder() + "MageRecords/guild/Dornwick(#347)/"; }
    // Returns a copy with the first occurrence replaced.
    std::string Replace(std::string page, const std::string& from, const std::string& to) const {
        page.replace(page.find(from), from.size(), to);
        return page;
    }

    testing::PageFixture t;
};

TEST_F(MainMenuPage, ReadsEveryFigureAndInsertsTheBoxAfterTheWarTable) {
    // The note is put into the box as saved, with its markup.
    t.settings.Write("Quorvel", "guild", "Note", "Build <b>towers</b><br>then attack");
    std::string page = Page();
    GetMain(t.context, page);

    const MageStatus& mage = t.session.CurrentMage;
    EXPECT_EQ(mage.Name, "Dornwick");
    EXPECT_EQ(mage.Number, 347);
    EXPECT_EQ(mage.Rank, 1234);
    EXPECT_EQ(mage.Power, 250000);
    EXPECT_FLOAT_EQ(mage.Mana, 3000);
    EXPECT_FLOAT_EQ(mage.ManaBracket, 1200);
    EXPECT_EQ(mage.Items, 4);
    EXPECT_EQ(mage.Land, 120);
    EXPECT_EQ(mage.Forts, 3);
    EXPECT_FLOAT_EQ(mage.Geld, 123456);
    EXPECT_FLOAT_EQ(mage.Population, 9000);
    EXPECT_FLOAT_EQ(mage.MaxPopulation, 12000);
    EXPECT_EQ(mage.Allies, 2);
    EXPECT_EQ(mage.TurnsLeft, 57);
    EXPECT_EQ(mage.TurnsUsed, 1043);

    const std::string box =
        "<table class='left' width='100%'>\r\n<tr><td colspan='2' class='center'><a class='larger "
        "bold brighter section' href='prog:special'>SPECIAL</a></td>\r\n</tr>\r\n<tr "
        "class='smaller darker'>\r\n<td>My Chronicle:</td><td class='right'>\r\n<a "
        "href=newsresult.cgi?from=1&during=1&number=347>1h</a>\r\n   <a "
        "href=newsresult.cgi?from=24&during=24&number=347>24h</a>\r\n   <a "
        "href=newsresult.cgi?from=72&during=72&number=347>72h</a></td></tr>\r\n<tr "
        "class='small'><td><a class='linkToPage' href='prog:powerbreakdown'>Power "
        "Breakdown</a></td></tr>\r\n<tr class='small'><td><a class='linkToPage' "
        "href='prog:note'>Edit Note:</a></td></tr>\r\n<tr class='smaller darker'><td>Build "
        "<b>towers</b><br>then attack</td></tr></table>";
    const std::string warTable = "<a href=war.cgi>War Room</a></td></tr></table>";
    // The only change to the page is the box, placed right after the War Room table.
    EXPECT_EQ(page, Replace(Page(), warTable, warTable + box));
    EXPECT_TRUE(t.browser.writes.empty());  // the pipeline alone writes the page back
    EXPECT_EQ(t.session.RecordsPath, MageFolder());
    // Opening the records creates the EveryPage folder inside the mage folder.
    EXPECT_TRUE(fs::is_directory(MageFolder() + "EveryPage"));
    EXPECT_TRUE(t.dialogs.messages.empty());
}

TEST_F(MainMenuPage, AnEmptyNoteStillGetsTheBoxWithAnEmptyCell) {
    std::string page = Page();
    GetMain(t.context, page);
    EXPECT_NE(page.find("<tr class='smaller darker'><td></td></tr></table>"), std::string::npos);
}

TEST_F(MainMenuPage, ExecutedOrMeditatingMageIsLeftAlone) {
    // Either text leaves the page, the figures and the browser untouched; Power set to 5 shows
    // that no figure was read.
    for (const char* text :
         {"you are in meditation for 3 more turns", "You have been EXCECUTED."}) {
        t.session.CurrentMage.Power = 5;
        std::string page = Page() + "<p>" + text + "</p>";
        const std::string before = page;
        GetMain(t.context, page);
        EXPECT_EQ(page, before) << text;
        EXPECT_EQ(t.session.CurrentMage.Power, 5) << text;
        EXPECT_TRUE(t.browser.writes.empty()) << text;
    }
}

TEST_F(MainMenuPage, TheSameMageOpensItsRecordsOnlyOnce) {
    std::string page = Page();
    GetMain(t.context, page);
    // Opening a mage resets its status, so SpellLevel staying 12 shows the same name and number
    // did not reopen the records.
    t.session.CurrentMage.SpellLevel = 12;  // only a status report sets this
    page = Page();
    GetMain(t.context, page);
    EXPECT_EQ(t.session.CurrentMage.SpellLevel, 12);

    // The same name with a different number counts as another mage, so SpellLevel goes back to 0
    // and the path changes.
    page = Replace(Page(), "(#347)", "(#348)");  // same name, another number: another mage
    GetMain(t.context, page);
    EXPECT_EQ(t.session.CurrentMage.SpellLevel, 0);
    EXPECT_EQ(t.session.RecordsPath, t.dataFolder() + "MageRecords/guild/Dornwick(#348)/");
}

TEST_F(MainMenuPage, MissingWarTableFailsAfterTheFiguresWithoutABox) {
    std::string page = Replace(Page(), "war.cgi", "peace.cgi");
    GetMain(t.context, page);

    // Figures up to the allies are read before the War Room table is looked for; turns left come
    // after it and stay 0.
    EXPECT_EQ(t.session.CurrentMage.Allies, 2);  // everything up to the allies was read
    EXPECT_EQ(t.session.CurrentMage.TurnsLeft, 0);
    EXPECT_EQ(page.find("prog:note"), std::string::npos);
    EXPECT_TRUE(t.browser.writes.empty());

    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    const ShownMessage& box = t.dialogs.messages.front();
    EXPECT_EQ(box.text, "Error - email ErrorMain.html and Error.txt to help@example.org");
    EXPECT_EQ(box.icon, MessageIcon::Critical);
    const std::string log = testing::ReadWholeFile(MageFolder() + "Error.txt");
    // Each log entry is the fixture clock's local time, "GetMain-" and the dialog title, followed
    // by a blank line.
    EXPECT_EQ(log, "12/15/2026 9:47:12 AM GetMain-" + box.title + "\r\n\r\n");
    // ErrorMain.html holds the page as it was when the failure happened, plus CR LF.
    EXPECT_EQ(testing::ReadWholeFile(MageFolder() + "ErrorMain.html"), page + "\r\n");
}

TEST_F(MainMenuPage, MissingChronicleStopsBeforeTheLand) {
    t.session.CurrentMage.Name = "Dornwick";
    t.session.CurrentMage.Number = 347;
    // Land set to 77 stays, so land is read after the chronicle lookup, while items are read
    // before it.
    t.session.CurrentMage.Land = 77;
    std::string page = Replace(Page(), "Chronicle Terra", "Chronicle");
    GetMain(t.context, page);
    EXPECT_EQ(t.session.CurrentMage.Items, 4);
    EXPECT_EQ(t.session.CurrentMage.Land, 77);
    EXPECT_EQ(t.dialogs.messages.size(), 1u);
}

TEST_F(MainMenuPage, AFigureThatIsNotANumberIsReported) {
    std::string page = Replace(Page(), "250,000", "lots");
    GetMain(t.context, page);
    EXPECT_EQ(t.session.CurrentMage.Rank, 1234);
    // Rank comes before power in the reading order; the dialog title quotes the text that failed
    // to parse.
    EXPECT_EQ(t.session.CurrentMage.Power, 0);
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_NE(t.dialogs.messages.front().title.find("lots"), std::string::npos);
}

TEST_F(MainMenuPage, AFailingFigureWithLineBreaksWritesOneErrorLine) {
    // The injected text contains a CR LF and something that looks like another log entry.
    std::string page = Replace(Page(), "250,000", "250\r\n12/15/2026 1:00:00 AM GetMain-forged");
    GetMain(t.context, page);
    const std::string log = testing::ReadWholeFile(MageFolder() + "Error.txt");
    // One entry line (and the blank line the log keeps between entries).
    EXPECT_EQ(log.find("\r\n"), log.size() - 4) << log;
    EXPECT_EQ(log.find('\n'), log.size() - 3) << log;
    EXPECT_NE(log.find("250  12/15/2026 1:00:00 AM GetMain-"), std::string::npos) << log;
}

// Mage numbers take 32 bits; a wider one fails before anything switches to it.
TEST_F(MainMenuPage, MageNumbersPast16BitsAreTheMagesOwnAndWiderOnesSwitchNothing) {
    // 99999 is past 16 bits but fits in 32, so it is accepted as the mage's number and used in the
    // chronicle links.
    std::string page = Replace(Page(), "(#347)", "(#99999)");
    GetMain(t.context, page);
    EXPECT_EQ(t.session.RecordsPath, t.dataFolder() + "MageRecords/guild/Dornwick(#99999)/");
    EXPECT_EQ(t.session.CurrentMage.Number, 99999);
    EXPECT_EQ(t.session.CurrentMage.Rank, 1234);
    EXPECT_NE(page.find("number=99999>24h</a>"), std::string::npos);
    EXPECT_TRUE(t.dialogs.messages.empty());

    // 4294967296 is 2^32, one past the 32-bit range, so it fails before anything switches: the
    // path, name and number stay on the earlier mage.
    page = Replace(Page(), "Dornwick (#347)", "Numo (#4294967296)");
    GetMain(t.context, page);
    // Only the mage from the first call was opened.
    EXPECT_EQ(t.openedMages.size(), 1u);
    EXPECT_EQ(t.session.RecordsPath, t.dataFolder() + "MageRecords/guild/Dornwick(#99999)/");
    EXPECT_EQ(t.session.CurrentMage.Name, "Dornwick");
    EXPECT_EQ(t.session.CurrentMage.Number, 99999);
    EXPECT_EQ(t.dialogs.messages.size(), 1u);
}

}  // namespace
}  // namespace brannoc

namespace brannoc {
namespace {

// Any page cut short anywhere is either read whole or reported once; it never breaks the
// handler, and a box is only ever inserted whole.
TEST(MainMenuPageRobustness, PagesCutAnywhereAreReadOrReportedOnce) {
    testing::PageFixture t;
    t.session.ServerKey = "guild";
    const std::string full = t.session.CssHeader + testing::Fixture("pages/fixtures/mainmenu.html");
    // Cuts the page every 7 characters, from empty to whole.
    for (std::size_t cut = 0; cut <= full.size(); cut += 7) {
        std::string page = full.substr(0, cut);
        t.dialogs.messages.clear();
        EXPECT_NO_THROW(GetMain(t.context, page)) << cut;
        // The box must go in whole or not at all: its note link appears exactly when its table
        // does.
        const bool boxed = page.find("href='prog:note'>Edit Note:</a>") != std::string::npos;
        EXPECT_EQ(page.find("<table class='left'") != std::string::npos, boxed) << cut;
        EXPECT_LE(t.dialogs.messages.size(), 1u) << cut;
        if (t.dialogs.messages.empty()) {
            EXPECT_TRUE(boxed) << cut;  // silence means success
        }
    }
}

}  // namespace
}  // namespace brannoc
