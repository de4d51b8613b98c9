/*
 * Checks how GetRecruiting annotates each offer row of the recruiting fixture in place. The
 * constructor replaces the session's units with three known records and loads the page. Each test
 * runs the handler, and NoteAfter pulls out the tooltip note that follows a row's bid box so it
 * can be compared with markup built by Note. The last test edits one figure at a time and expects
 * a Failure with a given code and the page left untouched.
 */
#include "pages/recruiting_page.h"

#include <gtest/gtest.h>

#include <string>

#include "common/page_fixture.h"
#include "text/failure.h"
#include "text/text_search.h"

namespace brannoc {
namespace {

class RecruitingPageTest : public ::testing::Test {
  protected:
    RecruitingPageTest() {
        t.session.Units.clear();
        AddUnit("Pikeman", 125, {5, 0, 0.5f});
        AddUnit("Archer", 45, {0.3f, 0, 1});
        AddUnit("Knight", 220, {1.6f, 0.1f, 1});
        page = testing::Fixture("pages/fixtures/swords.html");
    }
    // Only name, power rank and upkeep are set. The bid1 note's 50G/0M/5P and 1,250 NP are the
    // Pikeman's figures times 10.
    void AddUnit(const char* name, std::int32_t power, UnitCosts upkeep) {
        UnitRecord unit;
        unit.Name = name;
        unit.PowerRank = power;
        unit.UpkeepCosts = upkeep;
        t.session.Units.push_back(unit);
    }
    // The note right after the bid box of that row.
    std::string NoteAfter(const std::string& bidBox) const {
        // Find reports a miss as 0, so a missing bid box fails here and names the box.
        const Pos at = Find(page, bidBox);
        EXPECT_GT(at, 0) << bidBox;
        const Pos start = at + static_cast<Pos>(bidBox.size());
        const Pos end = Find(page, "</acronym>", start);
        // The closing tag is ten characters long, so end + 10 keeps it in the note. Without a
        // closing tag, 80 characters from start show what followed instead.
        return end == 0 ? Mid(page, start, 80) : Between(page, start, end + 10);
    }

    testing::PageFixture t;
    std::string page;
};

std::string Note(const std::string& title, const std::string& bracket) {
    return "<acronym title='" + title +
           "' onMouseOver=\"this.style.color='#DDAA77'\" onMouseOut=\"this.style.color=''\">(" +
           bracket + "NP)</acronym>";
}

TEST_F(RecruitingPageTest, EachOfferGetsItsPowerUpkeepRatioAndShare) {
    // The share counts the offer in: 1,250 / (3,750 + 1,250) = 25.00% and 45,000 / (3,750 +
    // 45,000) = 92.31%. The ratios are 1,250 / 500 = 2.5 and 45,000 / 32,000.
    t.session.CurrentMage.ArmyPower = 3750;
    const std::string returned = GetRecruiting(t.context, page);

    EXPECT_EQ(returned, page);
    EXPECT_EQ(NoteAfter("<input type=text name=bid1 size=8>"),
              Note("25.00% of current army &#13;Upkeep: 50G/0M/5P,  2.5 NP/Cost", "1,250"));
    // 45,000 NP for 32,000: the ratio tie 1.40625 goes to the even digit.
    EXPECT_EQ(
        NoteAfter("<input type=text name=bid2 size=8>"),
        Note("92.31% of current army &#13;Upkeep: 300G/0M/1,000P,  1.4062 NP/Cost", "45,000"));
    // The row above the bidding table is not an offer.
    EXPECT_NE(Find(page, "<input type=hidden name=gone></td>"), 0);
    EXPECT_EQ(t.session.CurrentMage.ArmyPower, 3750);
    EXPECT_TRUE(t.dialogs.messages.empty());
}

TEST_F(RecruitingPageTest, WithoutAStatusReportTheTooltipStartsWithTheUpkeep) {
    // ArmyPower keeps its fixture value here, so the note has no share of the current army.
    GetRecruiting(t.context, page);
    EXPECT_EQ(NoteAfter("<input type=text name=bid1 size=8>"),
              Note("Upkeep: 50G/0M/5P,  2.5 NP/Cost", "1,250"));
}

TEST_F(RecruitingPageTest, AnUnknownUnitIsToldAndCountsAsNothing) {
    t.session.Units.erase(t.session.Units.begin());  // no Pikeman
    // The row of an unknown unit shows zero upkeep and 0 NP, while the other rows are still noted.
    GetRecruiting(t.context, page);
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_EQ(t.dialogs.messages[0].text, "Pikeman not found.");
    EXPECT_EQ(NoteAfter("<input type=text name=bid1 size=8>"),
              Note("Upkeep: 0G/0M/0P,  . NP/Cost", "0"));
    EXPECT_NE(NoteAfter("<input type=text name=bid2 size=8>").find("(45,000NP)"),
              std::string::npos);
}

TEST_F(RecruitingPageTest, AFailingRowLeavesThePageAsTheGameSentIt) {
    const std::string original = page;
    struct Case {
        const char* name;
        std::string from, to;
        FailureCode code;
    };
    // At power 45, a stack of 100,000,000 is 4.5 billion NP, past the 32-bit limit of
    // 2,147,483,647.
    const Case cases[] = {
        {"a cost of 0", "<span class=cost>32,000</span>", "<span class=cost>0</span>",
         FailureCode::DivisionByZero},
        {"a cost that is no number", ">500<", ">ask<", FailureCode::TypeMismatch},
        {"a cost outside its span", "<span class=cost>32,000</span>", "32,000",
         FailureCode::InvalidArgument},
        {"no bidding table", "Your Bid", "Bid", FailureCode::InvalidArgument},
        {"a stack beyond 32 bits", ">1,000<", ">100,000,000<", FailureCode::Overflow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the unchanged fixture and replaces only the first match, so no
        // edit carries into the next case.
        page = original;
        page.replace(page.find(c.from), c.from.size(), c.to);
        const std::string before = page;
        try {
            GetRecruiting(t.context, page);
            ADD_FAILURE() << "no failure";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.code(), c.code) << failure.what();
        }
        // No note from rows read before the failing one stays behind.
        EXPECT_EQ(page, before);
    }
}

}  // namespace
}  // namespace brannoc
