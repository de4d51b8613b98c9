/*
 * Exercises ReadBattleSide, which reads one side's army table on a report page into BattleStack
 * records and rewrites each stat cell in place with its share of the unit's base figure. Pages are
 * assembled from BattleRow strings by BattleReportPage, and units come from the fixture's session,
 * so a unit pushed before reading is one the reader can match. Sides are read invader first, then
 * defender, on the same page string, because percentages written into the first table shift every
 * later position in it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_report.h"
#include "battle/battle_test_support.h"
#include "text/failure.h"

namespace brannoc {
namespace {

using testing::BattleReportPage;
using testing::BattleRow;

class BattleRows : public ::testing::Test {
  protected:
    // Reads both sides of the page, as the analysis does before its annotations.
    BattleSides Read(std::string& page) {
        BattleSides sides;
        // Both reads must report success; a side whose table has no end still counts as read, as
        // AMissingTableEndLeavesTheSideWithoutRows relies on.
        EXPECT_TRUE(ReadBattleSide(t.context(), page, sides, kInvader));
        EXPECT_TRUE(ReadBattleSide(t.context(), page, sides, kDefender));
        return sides;
    }

    testing::BattleFixture t;
};

// Percentages round to the nearest whole number, halves to the even one.
TEST_F(BattleRows, EachStatCellShowsItsShareOfTheBaseValue) {
    // Drake's base figures are attack 8, counter 200 and hit points 2, and each case's cells are
    // measured against them; the row named "Drakes" is matched through its singular.
    t.session.Units.push_back(testing::BattleUnit("Drake", 100, 8, 200, 2));
    struct Case {
        const char* attack;
        const char* counter;
        const char* hitpoints;
        const char* expected;
    };
    // Worked shares: 1 of 8 is 12.5%, rounding to 12; 27 of 200 is 13.5%, rounding to 14; -4 of 8
    // is -50%; 2,000,000,000 of 8 is 25,000,000,000%. A cell equal to its base, as 8, 200 and 2 in
    // the first case, gets no percentage.
    const Case cases[] = {
        {"8", "200", "2", "<td class=tdTwo>8</td><td class=tdOne>200</td><td class=tdTwo>2</td>"},
        {"12", "300", "3",
         "<td class=tdTwo>12 (150%)</td><td class=tdOne>300 (150%)</td>"
         "<td class=tdTwo>3 (150%)</td>"},
        {"1", "27", "0",
         "<td class=tdTwo>1 (12%)</td><td class=tdOne>27 (14%)</td>"
         "<td class=tdTwo>0 (0%)</td>"},
        {"-4", "1,000", "1",
         "<td class=tdTwo>-4 (-50%)</td><td class=tdOne>1,000 (500%)</td>"
         "<td class=tdTwo>1 (50%)</td>"},
        // A share past 32 bits is a share like any other.
        {"2,000,000,000", "200", "-2,000,000,000",
         "<td class=tdTwo>2,000,000,000 (25000000000%)</td><td class=tdOne>200</td>"
         "<td class=tdTwo>-2,000,000,000 (-100000000000%)</td>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        std::string page =
            BattleReportPage({BattleRow("Drakes", "10", c.attack, c.counter, c.hitpoints)}, {}, "");
        const BattleSides sides = Read(page);
        EXPECT_NE(page.find(std::string(c.expected) + "</tr>"), std::string::npos) << page;
        // However the cells are rewritten, the row is still read as exactly one stack.
        ASSERT_EQ(sides[kInvader].Stacks.size(), 1u);
    }
}

TEST_F(BattleRows, ReadsTheStacksWithSingularNamesAndTheMages) {
    std::string page = BattleReportPage({BattleRow("Knights Templar", "1,500", "40", "45", "75"),
                                         BattleRow("Liches", "lots", "70", "50", "130")},
                                        {BattleRow("Pegasi", "3", "18", "15", "30")}, "");
    // Each plural on the page is stored under its singular, and "1,500" is read past its comma as
    // 1500.
    t.session.Units.push_back(testing::BattleUnit("Pegasus", 300, 18, 15, 30));
    const BattleSides sides = Read(page);

    EXPECT_EQ(sides[kInvader].Mage.Name, "Karth");
    EXPECT_EQ(sides[kInvader].Mage.Number, 211);
    EXPECT_EQ(sides[kDefender].Mage.Name, "Dornwick");
    EXPECT_EQ(sides[kDefender].Mage.Number, 347);
    // The last four fields are not filled by reading the table and keep their zero and false.
    const std::vector<BattleStack> invader = {
        {"Knight Templar", 1500, 40, 45, 75, 0, 0, 0, false},
        {"Lich", 0, 70, 50, 130, 0, 0, 0, false},  // a count that is no number is none
    };
    EXPECT_EQ(sides[kInvader].Stacks, invader);
    EXPECT_EQ(sides[kDefender].Stacks,
              std::vector<BattleStack>({{"Pegasus", 3, 18, 15, 30, 0, 0, 0, false}}));
}

TEST_F(BattleRows, ASideOfTheCurrentMageIsACopyOfItsRecord) {
    t.MakeCurrent("Dornwick", 347);
    // Power and Army are set so the comparison below shows the whole record is taken over, not
    // only name and number.
    t.session.CurrentMage.Power = 1362480;
    t.session.CurrentMage.Army = {{"Pikeman", 1200}};
    std::string page = BattleReportPage({}, {}, "");
    BattleSides sides = Read(page);
    EXPECT_EQ(sides[kDefender].Mage, t.session.CurrentMage);
    EXPECT_TRUE(sides[kInvader].Stacks.empty());
    // Clearing the side's army leaves the session's army untouched, so the side holds its own
    // copy.
    sides[kDefender].Mage.Army.clear();
    EXPECT_EQ(t.session.CurrentMage.Army.size(), 1u);
}

// Percentages written into a long table must not push its last rows past the table's end.
TEST_F(BattleRows, EveryRowOfALongTableIsRead) {
    // Archer's base is 4, 1, 4, so each row of 8, 2, 8 gets 200% in all three cells: 120 rows on
    // each of the two sides gives 240 annotated rows.
    std::vector<std::string> rows(120, BattleRow("Archers", "10", "8", "2", "8"));
    std::string page = BattleReportPage(rows, rows, "");
    const BattleSides sides = Read(page);
    EXPECT_EQ(sides[kInvader].Stacks.size(), 120u);
    EXPECT_EQ(sides[kDefender].Stacks.size(), 120u);
    EXPECT_EQ(testing::Occurrences(page,
                                   "<td class=tdTwo>8 (200%)</td><td class=tdOne>2 (200%)"
                                   "</td><td class=tdTwo>8 (200%)</td>"),
              240u);
}

// More rows than a 16-bit counter holds are all read and annotated.
TEST_F(BattleRows, ATableOfFortyThousandRowsIsReadWhole) {
    std::vector<std::string> rows(40000, BattleRow("Archers", "10", "8", "1", "4"));
    // Archers at 8, 1, 4 double only their attack; the last row, Pikemen at 7, 3, 4, 10 against 3,
    // 4, 5, doubles only hit points, so its cell must still sit right before the table's end.
    rows.back() = BattleRow("Pikemen", "7", "3", "4", "10");
    std::string page = BattleReportPage(rows, {BattleRow("Archers", "10", "4", "1", "4")}, "");
    const BattleSides sides = Read(page);
    ASSERT_EQ(sides[kInvader].Stacks.size(), 40000u);
    EXPECT_EQ(sides[kInvader].Stacks.back().Name, "Pikeman");
    EXPECT_EQ(sides[kInvader].Stacks.back().Count, 7);
    // The single defender row equals Archer's base and gets no percentage.
    EXPECT_EQ(sides[kDefender].Stacks.size(), 1u);
    EXPECT_EQ(testing::Occurrences(page, "<td class=tdTwo>8 (200%)</td>"), 39999u);
    EXPECT_NE(page.find("<td class=tdTwo>10 (200%)</td></tr>\n</table>"), std::string::npos);
}

TEST_F(BattleRows, AMissingTableEndLeavesTheSideWithoutRows) {
    std::string page = BattleReportPage({BattleRow("Archers", "10", "4", "1", "4")}, {}, "");
    // Renaming "Engage</span>" removes the marker the defender table ends at; the invader is read
    // as before and the defender side stays empty rather than failing.
    page.replace(page.find("Engage</span>"), 13, "Clash</span>");
    const BattleSides sides = Read(page);
    EXPECT_EQ(sides[kInvader].Stacks.size(), 1u);
    EXPECT_TRUE(sides[kDefender].Stacks.empty());
}

TEST_F(BattleRows, BrokenRowsFail) {
    // A stat that is no number, or one that does not fit in 32 bits, throws Failure, unlike a
    // count, which falls back to 0.
    for (const std::string& broken : {
             BattleRow("Archers", "10", "many", "1", "4"),  // attack not a number
             BattleRow("Archers", "10", "4", "1", "1e12"),  // past 32 bits
         }) {
        SCOPED_TRACE(broken);
        std::string page = BattleReportPage({broken}, {}, "");
        BattleSides sides;
        EXPECT_THROW(ReadBattleSide(t.context(), page, sides, kInvader), Failure);
    }
}

// A figure against a base of 0 (an unknown unit, or a unit without hit points) has no
// percentage; the row is read all the same.
TEST_F(BattleRows, AFigureAgainstABaseOfZeroIsLeftWithoutPercentage) {
    // Wisp's base hit points are 0 and Ghouls match no unit, so every base of that row is 0; the
    // Wisps' attack and counter of 1 equal their base, so no cell gets a percentage.
    t.session.Units.push_back(testing::BattleUnit("Wisp", 5, 1, 1, 0));
    std::string page = BattleReportPage(
        {BattleRow("Ghouls", "10", "4", "1", "4"), BattleRow("Wisps", "1", "1", "1", "1")}, {}, "");
    BattleSides sides;
    ReadBattleSide(t.context(), page, sides, kInvader);
    ASSERT_EQ(sides[kInvader].Stacks.size(), 2u);
    // The figure is still read as written even though its base is 0.
    EXPECT_EQ(sides[kInvader].Stacks[1].HitPoints, 1);
    EXPECT_EQ(page.find("%)"), std::string::npos) << page;
}

}  // namespace
}  // namespace brannoc
