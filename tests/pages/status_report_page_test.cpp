/*
 * Tests GetReport on the status report fixture. The handler reads the figures into the session's
 * mage status and army list, then inserts a power breakdown and the expected geld income after the
 * General Info. heading. On a bad figure it shows a critical box whose text starts with a numeric
 * code, and it leaves the page as it came. The fixture gives three units power ranks so that the
 * army power can be computed, and Page puts the session's CSS header in front of the fixture. The
 * last test covers VisibleTextBetween, the text reader the figures rest on.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "common/page_fixture.h"
#include "pages/status_report_page.h"
#include "text/html_text.h"

namespace brannoc {
namespace {

// The breakdown is expected byte for byte, CR-LF breaks included. Its last line closes the sum:
// 250,000 minus the other nine lines' 278,195 gives -28,195.
const char* const kBreakdown =
    "Total Power: 250,000<br />\r\nLand Power: 120,000 (48%)<br />\r\n"
    "Army Power: 40,000 (16%)<br />\r\nFortress Power: 58,080 (23.2%) (2.5% of land)<br />\r\n"
    "Spell Level Power: 12,000 (4.8%)<br />\r\nItem Power: 4,000 (1.6%)<br />\r\n"
    "Ally Power: 20,000 (8%)<br />\r\nGeld Power: 25 (0%)<br />\r\n"
    "Mana Power: 150 (0.1%)<br />\r\nPop Power: 180 (0.1%)<br />\r\n"
    "Barrier Power: 23,760 (9.5%) (5% of land)<br />\r\n"
    "Unaccounted Power: -28,195 (-11.3%)";

class StatusReportPage : public ::testing::Test {
  protected:
    StatusReportPage() {
        // With these ranks, the report's army of 8, 100 and 5 makes 8×4,000 + 100×35 + 5×900 =
        // 40,000 army power.
        t.SetUnits({{"Archangel", 4000}, {"Pikeman", 35}, {"Knight Templar", 900}});
        t.session.CurrentMage.Name = "Dornwick";
        t.session.CurrentMage.Allies = 2;  // from the main menu
    }

    std::string Page() const {
        return t.session.CssHeader + testing::Fixture("pages/fixtures/report.html");
    }
    // Only the first match is replaced. A missing text fails the calling test, and the page comes
    // back unchanged.
    static std::string Replace(std::string page, const std::string& from, const std::string& to) {
        const auto at = page.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) {
            page.replace(at, from.size(), to);
        }
        return page;
    }
    // Runs the handler on page and expects the failure box with the given code.
    void ExpectFailure(std::string page, int code) {
        const std::string before = page;
        t.dialogs.messages.clear();
        GetReport(t.context, page);
        EXPECT_EQ(page, before);
        ASSERT_EQ(t.dialogs.messages.size(), 1u);
        const ShownMessage& box = t.dialogs.messages[0];
        EXPECT_EQ(box.title, "Error?!  Tell me!");
        EXPECT_EQ(box.icon, MessageIcon::Critical);
        EXPECT_EQ(box.buttons, MessageButtons::Ok);
        // The box text must start with the code followed by " - ".
        EXPECT_EQ(box.text.substr(0, std::to_string(code).size() + 3), std::to_string(code) + " - ")
            << box.text;
    }

    testing::PageFixture t;
};

TEST_F(StatusReportPage, ReadsTheReportAndInsertsBreakdownAndIncome) {
    const std::string original = Page();
    std::string page = original;
    GetReport(t.context, page);

    EXPECT_TRUE(t.dialogs.messages.empty());
    const MageStatus& mage = t.session.CurrentMage;
    EXPECT_EQ(mage.Rank, 1234);
    EXPECT_EQ(mage.Power, 250000);
    EXPECT_FLOAT_EQ(mage.Mana, 3000);
    EXPECT_EQ(mage.Land, 120);
    EXPECT_EQ(mage.Forts, 3);
    EXPECT_FLOAT_EQ(mage.Geld, 123456);
    EXPECT_EQ(mage.Items, 4);
    EXPECT_EQ(t.session.ReportedUnits, 1530);
    EXPECT_EQ(mage.TurnsLeft, 57);
    EXPECT_EQ(mage.SpellLevel, 12);
    EXPECT_FLOAT_EQ(mage.Population, 9000);
    EXPECT_EQ(mage.GeldBuildings, 12);
    EXPECT_EQ(mage.Barriers, 6);
    // Only the units between "Units Info." and "Hero Info.": not the spell, not the hero.
    EXPECT_EQ(mage.Army,
              (std::vector<ArmyEntry>{{"Archangel", 8}, {"Pikeman", 100}, {"Knight Templar", 5}}));
    EXPECT_EQ(mage.ArmyPower, 40000);

    const std::string anchor = "<b>General Info.</b><br>";
    const std::string insertion =
        std::string("<br /><br />") + kBreakdown + "<br /><br />Expected Geld Income: 13,186";
    // Apart from the insertion right after the heading, the page is unchanged.
    EXPECT_EQ(page, Replace(original, anchor, anchor + insertion));
}

TEST_F(StatusReportPage, AMissingRankChangesNothing) {
    // A preset army shows that a failure at the first figure writes nothing back, not even the
    // army list.
    t.session.CurrentMage.Army = {{"Dragon", 3}};
    const MageStatus before = t.session.CurrentMage;
    const std::int32_t reportedBefore = t.session.ReportedUnits;
    ExpectFailure(Replace(Page(), ">Rank<", ">Place<"), 13);
    EXPECT_EQ(t.session.CurrentMage, before);
    EXPECT_EQ(t.session.ReportedUnits, reportedBefore);
}

TEST_F(StatusReportPage, FiguresReadBeforeAFailureKeepTheirValues) {
    // Turns left fails to read. Items and units, read before it, keep their values, while the
    // figures after it stay at 0.
    ExpectFailure(Replace(Page(), "<td>57</td>", "<td>fifty-seven</td>"), 13);
    EXPECT_EQ(t.session.CurrentMage.Items, 4);
    EXPECT_EQ(t.session.ReportedUnits, 1530);
    EXPECT_EQ(t.session.CurrentMage.TurnsLeft, 0);
    EXPECT_EQ(t.session.CurrentMage.SpellLevel, 0);
}

TEST_F(StatusReportPage, ReadingFailures) {
    const std::pair<std::string, int> cases[] = {
        {Replace(Page(), "<td>Workshops</td><td>4</td><td>Barriers</td><td>6</td>", ""), 9},
        {Replace(Page(), "<td>Markets</td><td>12</td>", "<td>Markets</td><td>3,267</td>"), 6},
        {Replace(Page(), "<td class=label>Land</td><td>120</td>",
                 "<td class=label>Land</td><td>0</td>"),
         11},
        {Replace(Page(), "<td class=label>Land</td><td>120</td>",
                 "<td class=label>Land</td><td>-120</td>"),
         5},
        {Replace(Page(), "Units Info.", "Troops"), 5},
        {Replace(Page(), "General Info.", "General"), 5},
        // A unit without its count cell ends the reading instead of starting over.
        {Page().substr(0, Page().find("Knights Templar</a>") + 19) +
             "</td></tr></table><br><b>Hero Info.</b><br>None</center>",
         5},
    };
    // The army is cleared before each case. 3,267 markets is refused, while the next test takes
    // 3,266.
    for (const auto& [page, code] : cases) {
        t.session.CurrentMage.Army.clear();
        ExpectFailure(page, code);
    }
}

TEST_F(StatusReportPage, TheLargestGeldBuildingCountThatFits) {
    std::string page =
        Replace(Page(), "<td>Markets</td><td>12</td>", "<td>Markets</td><td>3266</td>");
    GetReport(t.context, page);
    EXPECT_TRUE(t.dialogs.messages.empty());
    EXPECT_EQ(t.session.CurrentMage.GeldBuildings, 3266);
}

TEST_F(StatusReportPage, ExpectedIncomeOfTheWorkedFigures) {
    // Markets 0, population 10,000 and land 400 give an income of 6,000. The match on a newline
    // before "<table" shows that the income line ends the insertion.
    std::string page = Page();
    page = Replace(page, "<td>Markets</td><td>12</td>", "<td>Markets</td><td>0</td>");
    page = Replace(page, "<td>9,000 / 12,000</td>", "<td>10,000 / 12,000</td>");
    page = Replace(page, "<td class=label>Land</td><td>120</td>",
                   "<td class=label>Land</td><td>400</td>");
    GetReport(t.context, page);
    EXPECT_NE(page.find("<br /><br />Expected Geld Income: 6,000\n<table"), std::string::npos);
}

TEST_F(StatusReportPage, SpellLevelZeroAsksForTheStatusReport) {
    // At spell level 0, the breakdown gives way to a request for the status report, and the income
    // line still follows.
    std::string page = Replace(Page(), "<td>12</td></tr>\n<tr><td class=label>Population",
                               "<td>0</td></tr>\n<tr><td class=label>Population");
    GetReport(t.context, page);
    EXPECT_NE(page.find("<b>General Info.</b><br><br /><br />Go to Status Report first.<br /><br />"
                        "Expected Geld Income: 13,186"),
              std::string::npos);
}

TEST_F(StatusReportPage, TheArmyListTakesTheListedUnitsOnly) {
    t.session.CurrentMage.Army = {{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}, {"E", 5}};
    std::string page = Page();
    GetReport(t.context, page);
    // The five preset entries are replaced by the three units the report lists.
    EXPECT_EQ(t.session.CurrentMage.Army.size(), 3u);

    // Without "Hero Info." no entry is read and the list stays as it was.
    t.session.CurrentMage.Army = {{"Pikeman", 7}};
    page = Replace(Page(), "Hero Info.", "Heroes");
    GetReport(t.context, page);
    EXPECT_EQ(t.session.CurrentMage.Army, (std::vector<ArmyEntry>{{"Pikeman", 7}}));
    // The kept entry alone gives the army power: 7 × 35 = 245.
    EXPECT_EQ(t.session.CurrentMage.ArmyPower, 245);
}

TEST(VisibleTextBetween, TextOutsideTagsFromLabelToTerminator) {
    const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
        {"<td>Rank</td><td>1,234</td><td>Power", "Rank", "P", "1,234"},
        {"<p>Power: <b>12</b>,000 Land", "Power", "L", ": 12,000 "},
        {"<td>rank</td><td class=Rank>9</td><td>Rank</td><td>7</td>P", "Rank", "P", "7"},
        {"<td>RANK</td><td>1</td>P", "Rank", "P", ""},  // exact case after that
        {"<td>RANK</td><td>1</td><td>Rank</td><td>2</td>P", "Rank", "P", "2"},
        {"<td>Turns left</td><td>57</td><td>spell level</td><td>4", "Turns left", "S",
         "57spell level4"},
        {"<td>Geld</td><td>5</td>", "Land", "F", "Error"},
        {"Item<td title=U>3</td>U", "Item", "U", "3"},  // terminator in a tag
        {"Units T", "Units", "T", " "},
        {"UnitsT", "Units", "T", ""},
    };
    // Text inside tags is dropped, so a terminator in an attribute does not stop the reading. The
    // terminator is case sensitive, as "S" runs past "spell level". A label that is not found
    // yields "Error".
    for (const auto& [text, label, terminator, expected] : cases) {
        EXPECT_EQ(VisibleTextBetween(text, label, terminator), expected) << text;
    }
}

}  // namespace
}  // namespace brannoc
