/*
 * Checks GetHero, which rewrites a fixture hero page in place, adding to each hero's Skills cell a
 * forecast of the experience, turns and days to its next level, plus a bonus line after each
 * skill. The fixture constructor sets a server profile of 16 hero experience per turn and 15
 * minutes per turn before each test; for example, 2000 experience gives 2000/16 = 125 turns, and
 * 125*15 = 1875 minutes is 1.3 days. SkillCell reads back the rewritten cell of the n-th hero, and
 * Replace edits the fixture text to build each case. Failures must throw a Failure with a code and
 * leave the page byte for byte as loaded.
 */
#include "pages/hero_page.h"

#include <gtest/gtest.h>

#include <string>

#include "common/page_fixture.h"
#include "text/failure.h"
#include "text/text_search.h"

namespace brannoc {
namespace {

class HeroPageTest : public ::testing::Test {
  protected:
    HeroPageTest() {
        // The Apprentice server's profile.
        t.session.HeroXpPerTurn = 16;
        t.session.MinutesPerTurn = 15;
        page = testing::Fixture("pages/fixtures/hero.html");
    }
    // The cell after the label "Skills" of the hero-th hero (from 1).
    std::string SkillCell(int hero) const {
        // Find returns 0 when nothing matches, as these checks rely on; each pass searches from
        // one past the previous hit, so the hero-th pass lands on the hero-th label.
        Pos at = 0;
        for (int i = 0; i < hero; ++i) {
            at = Find(page, "Skills</td><td>", at + 1);
        }
        EXPECT_GT(at, 0);
        // 15 is the length of the label text Skills</td><td>, so start sits just past it.
        const Pos start = at + 15;
        return Between(page, start, Find(page, "</td>", start));
    }
    // A failed ASSERT here returns only from this helper: the test goes on, with the failure
    // recorded.
    void Replace(const std::string& from, const std::string& to) {
        const auto at = page.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        page.replace(at, from.size(), to);
    }

    testing::PageFixture t;
    std::string page;
};

TEST_F(HeroPageTest, EachHeroGetsItsForecastAndSkillBonus) {
    const std::string returned = GetHero(t.context, page);
    // GetHero both rewrites the page it is given and returns the result.
    EXPECT_EQ(returned, page);
    EXPECT_EQ(SkillCell(1),
              "Level 5 in Exp: 2000 Turns:125 Days:1.3<BR>"
              "TRADING Level 3 - 15000 Geld Per Turn <br>LORE Level 1");
    // NOBATTLE: 1.5 times the rate, 24. The bonus follows the whole two-digit figure.
    EXPECT_EQ(SkillCell(2),
              "Level 13 in Exp: 8000 Turns:333 Days:3.5<BR>VALOR Level 12 - 15% AP increase");
}

TEST_F(HeroPageTest, TheWorkedExampleWithNobattle) {
    Replace("<td>HOLY</td>", "<td>NOBATTLE</td>");
    GetHero(t.context, page);
    // At rate 24, 2000/24 = 83.3 gives 83 turns; 83*15 = 1245 minutes is 0.9 days.
    EXPECT_TRUE(SkillCell(1).starts_with("Level 5 in Exp: 2000 Turns:83 Days:0.9<BR>"))
        << SkillCell(1);
}

TEST_F(HeroPageTest, TheNobattleRateRoundsItsTieToEven) {
    // Tie to even: 3*1.5 = 4.5 gives 4, so 8000/4 = 2000 turns; 2000*15 = 30000 minutes is 20.8
    // days.
    t.session.HeroXpPerTurn = 3;  // 4.5 becomes 4
    GetHero(t.context, page);
    EXPECT_TRUE(SkillCell(2).starts_with("Level 13 in Exp: 8000 Turns:2000 Days:20.8<BR>"))
        << SkillCell(2);
}

TEST_F(HeroPageTest, SkillBonusesOfTwoDigitLevelsStayAfterTheFigure) {
    Replace("TRADING Level 3", "TRADING Level 12");
    Replace("VALOR Level 12", "valor level 2");  // any letter case
    GetHero(t.context, page);
    // Find returns 0 when the text is absent, so a non-zero result means the bonus line is
    // present; level 12 of TRADING gives 60000 Geld where level 3 gave 15000.
    EXPECT_NE(Find(SkillCell(1), "TRADING Level 12 - 60000 Geld Per Turn <br>"), 0) << SkillCell(1);
    EXPECT_TRUE(SkillCell(2).ends_with("<BR>valor level 2 - 5% AP increase")) << SkillCell(2);
}

TEST_F(HeroPageTest, AHeroPastItsNextLevelGetsANegativeForecast) {
    Replace("4 (Xp: 8,000)", "4 (Xp: 12,000)");
    GetHero(t.context, page);
    // Experience past the next level gives -2000, which at 16 per turn is -125 turns and -1.3
    // days, with the signs kept.
    EXPECT_TRUE(SkillCell(1).starts_with("Level 5 in Exp: -2000 Turns:-125 Days:-1.3<BR>"))
        << SkillCell(1);
}

TEST_F(HeroPageTest, APageWithoutHeroesIsLeftAsItIsAndGivesNothing) {
    // Without the (Xp: ...) part, no hero is recognised; GetHero then returns an empty string and
    // leaves the page alone.
    Replace("4 (Xp: 8,000)", "4");
    Replace("12 (Xp: 70,000)", "12");
    const std::string before = page;
    EXPECT_EQ(GetHero(t.context, page), "");
    EXPECT_EQ(page, before);
}

TEST_F(HeroPageTest, FailuresLeaveThePageAsTheGameSentIt) {
    const std::string original = page;
    struct Case {
        const char* name;
        std::string from, to;
        FailureCode code;
    };
    const Case cases[] = {
        {"no Name after the last hero", "Hire a hero: Name <input type=text name=hire size=20>", "",
         FailureCode::InvalidArgument},
        {"no Skills", "Skills</td><td>VALOR", "Talents</td><td>VALOR",
         FailureCode::InvalidArgument},
        {"experience that is no number", "(Xp: 70,000)", "(Xp: lots)", FailureCode::TypeMismatch},
        {"a level beyond 16 bits", ">12 (Xp:", ">40000 (Xp:", FailureCode::Overflow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from the loaded fixture, so only one edit is in force at a time.
        page = original;
        Replace(c.from, c.to);
        const std::string before = page;
        try {
            GetHero(t.context, page);
            ADD_FAILURE() << "no failure";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.code(), c.code) << failure.what();
        }
        // GetHero must fail before it writes anything into the page.
        EXPECT_EQ(page, before);
    }
}

TEST_F(HeroPageTest, NoServerProfileYetIsAFailure) {
    t.session.HeroXpPerTurn = 0;
    // Each missing rate, experience per turn or minutes per turn, is a failure on its own, and
    // neither call touches the page.
    EXPECT_THROW(GetHero(t.context, page), Failure);
    t.session.HeroXpPerTurn = 16;
    t.session.MinutesPerTurn = 0;
    EXPECT_THROW(GetHero(t.context, page), Failure);
    EXPECT_EQ(page, testing::Fixture("pages/fixtures/hero.html"));
}

}  // namespace
}  // namespace brannoc
