/*
 * Tests for ParseUnitCosts and ParseUnitAbilities, which turn the text fields of a unit record
 * into a UnitCosts triple and into a UnitAbilities value of flags, captured words and a recruit
 * speed. The FailureOf helper runs an action and hands back the FailureCode of the Failure it
 * throws. That lets table-driven cases check parsed values and the code of each rejection side by
 * side. The cases cover keyword order, letter case, placeholder texts such as "0" or "END", and
 * the limits on number size and on how far into the text a keyword may sit.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "encyclopedia/unit_database.h"
#include "text/failure.h"

namespace brannoc {
namespace {

// Returns the code of the Failure the action throws. If the action returns normally, the test is
// marked failed with "no failure" and InvalidArgument is returned only so the function has a
// value. Exceptions of other types are not caught here, so gtest reports them itself.
FailureCode FailureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Failure& failure) {
        return failure.code();
    }
    ADD_FAILURE() << "no failure";
    return FailureCode::InvalidArgument;
}

TEST(ParseUnitCosts, AmountsBeforeTheirKeywords) {
    // Each amount precedes its keyword, and the keywords fill Gold, M.P. and Population in that
    // order. Absent ones stay 0, and "", "0", "-" and "END" all give all-zero costs. Keywords
    // match in any letter case and amounts may carry thousands commas, so "1,250.5 gold  2.25
    // m.p." gives {1250.5, 2.25, 0}.
    const std::pair<const char*, UnitCosts> cases[] = {
        {"100 Gold     5 M.P.     1 Population", {100, 5, 1}},
        {"12 Gold", {12, 0, 0}},
        {"", {}},
        {"0", {}},
        {"-", {}},
        {"END", {}},
        {"1,250.5 gold  2.25 m.p.", {1250.5f, 2.25f, 0}},
        {"5 M.P.     2 Population", {0, 5, 2}},
        {"3 Population", {0, 0, 3}},
        {"100 Gold     1 Population", {100, 0, 1}},
    };
    for (const auto& [text, costs] : cases) {
        EXPECT_EQ(ParseUnitCosts(text), costs) << text;
    }
}

TEST(ParseUnitCosts, MalformedTexts) {
    // A keyword with no amount, a non-numeric amount, keywords out of order and a trailing keyword
    // with no number are all TypeMismatch. An amount beyond the float range, 1e40, is Overflow.
    const std::pair<const char*, FailureCode> cases[] = {
        {"Gold", FailureCode::TypeMismatch},
        {"x Gold", FailureCode::TypeMismatch},
        {"5 M.P. 100 Gold", FailureCode::TypeMismatch},
        {"100 Gold M.P.", FailureCode::TypeMismatch},
        {"1e40 Gold", FailureCode::Overflow},
    };
    for (const auto& [text, code] : cases) {
        const char* const given = text;
        EXPECT_EQ(FailureOf([given] { ParseUnitCosts(given); }), code) << text;
    }
    // 32,760 leading blanks make this otherwise valid text 32,768 bytes long and put its keyword
    // past position 32,767, so it is rejected with Overflow instead of parsed.
    const std::string huge = std::string(32760, ' ') + "100 Gold";
    EXPECT_EQ(FailureOf([&] { ParseUnitCosts(huge); }), FailureCode::Overflow);
}

// Abilities are separated by runs of blanks. A flag keyword counts wherever it appears, and a
// value-taking keyword captures the words after it up to the next run of three blanks or the end
// of the text.
TEST(ParseUnitAbilities, WordsUpToThreeBlanksAndFlagsAnywhere) {
    const UnitAbilities angel =
        ParseUnitAbilities("FLYING     ATTDEF AGAINST RANGED     RECRUIT SPEED 50%");
    EXPECT_TRUE(angel.Flying);
    EXPECT_TRUE(angel.Ranged);  // inside the words of another ability
    EXPECT_EQ(angel.AttDefAgainst, "RANGED");
    EXPECT_EQ(angel.RecruitSpeed, 50);
    EXPECT_FALSE(angel.Magic);

    const UnitAbilities drake =
        ParseUnitAbilities("bursting fire storm     Weakness To AttackType COLD");
    EXPECT_EQ(drake.Bursting, "fire storm");
    EXPECT_EQ(drake.WeaknessToAttackType, "COLD");  // the last one ends at the added blanks

    EXPECT_TRUE(ParseUnitAbilities("ATTDEF AGAINST MAGIC").Magic);
    // Like the costs, "0" and "" stand for no abilities at all.
    EXPECT_EQ(ParseUnitAbilities("0"), UnitAbilities{});
    EXPECT_EQ(ParseUnitAbilities(""), UnitAbilities{});
    // Blanks may sit between the keyword, the number and the percent sign, and -25.5 comes back as
    // -26.
    EXPECT_EQ(ParseUnitAbilities("RECRUIT SPEED  -25.5 %").RecruitSpeed, -26);
}

TEST(ParseUnitAbilities, EachKeywordTurnsOnItsFlag) {
    // Each entry pairs a keyword with a pointer to the bool member it should set, so one loop
    // covers every flag.
    const std::pair<const char*, bool UnitAbilities::*> flags[] = {
        {"ADDITIONAL STRIKE", &UnitAbilities::AdditionalStrike},
        {"BEAUTY", &UnitAbilities::Beauty},
        {"CHARM", &UnitAbilities::Charm},
        {"CLUMSINESS", &UnitAbilities::Clumsiness},
        {"ENDURANCE", &UnitAbilities::Endurance},
        {"FEAR", &UnitAbilities::Fear},
        {"FLYING", &UnitAbilities::Flying},
        {"HEALING", &UnitAbilities::Healing},
        {"LARGE SHIELD", &UnitAbilities::LargeShield},
        {"MARKSMANSHIP", &UnitAbilities::Marksmanship},
        {"MAGIC", &UnitAbilities::Magic},
        {"PARALYZE", &UnitAbilities::Paralyze},
        {"PIKE", &UnitAbilities::Pike},
        {"PSYCHIC", &UnitAbilities::Psychic},
        {"RANGED", &UnitAbilities::Ranged},
        {"REGENERATION", &UnitAbilities::Regeneration},
        {"SCALES", &UnitAbilities::Scales},
        {"SIEGE", &UnitAbilities::Siege},
        {"STEAL LIFE", &UnitAbilities::StealLife},
        {"SWIFT", &UnitAbilities::Swift},
    };
    for (const auto& [keyword, flag] : flags) {
        UnitAbilities expected;
        // Only the one flag is set in the expected value, so the comparison also proves that the
        // words "x" and "y" around the keyword turn on nothing else.
        expected.*flag = true;
        EXPECT_EQ(ParseUnitAbilities(std::string("x ") + keyword + " y"), expected) << keyword;
    }
}

// Keyword matching ignores letter case, "Steal lifE" included, while captured words are returned
// as written.
TEST(ParseUnitAbilities, KeywordsInAnyLetterCase) {
    const UnitAbilities lower = ParseUnitAbilities(
        "flying     Large Shield     attdef against Ranged     recruit speed 25%     "
        "Steal lifE");
    EXPECT_TRUE(lower.Flying);
    EXPECT_TRUE(lower.LargeShield);
    EXPECT_TRUE(lower.Ranged);
    EXPECT_TRUE(lower.StealLife);
    EXPECT_FALSE(lower.Magic);
    EXPECT_EQ(lower.AttDefAgainst, "Ranged");  // the words keep their own letter case
    EXPECT_EQ(lower.RecruitSpeed, 25);
    // Letters only: a keyword's blank does not match another byte.
    EXPECT_FALSE(ParseUnitAbilities("LARGE_SHIELD").LargeShield);
}

TEST(ParseUnitAbilities, MalformedTexts) {
    // A recruit speed without "%" is Malformed, a non-numeric one is TypeMismatch, and 40000% is
    // Overflow.
    EXPECT_EQ(FailureOf([] { ParseUnitAbilities("RECRUIT SPEED 50"); }), FailureCode::Malformed);
    EXPECT_EQ(FailureOf([] { ParseUnitAbilities("RECRUIT SPEED fast%"); }),
              FailureCode::TypeMismatch);
    EXPECT_EQ(FailureOf([] { ParseUnitAbilities("RECRUIT SPEED 40000%"); }), FailureCode::Overflow);
    // Keywords past character 32,767 are out of reach of the 16-bit positions.
    const std::string far = std::string(32767, 'x') + "FLYING";
    EXPECT_EQ(FailureOf([&] { ParseUnitAbilities(far); }), FailureCode::Overflow);
    // The same keyword at the start of a 40,006-byte text is still found, so the limit is on where
    // a keyword sits, not on the text's length.
    EXPECT_TRUE(ParseUnitAbilities("FLYING" + std::string(40000, 'x')).Flying);
}

}  // namespace
}  // namespace brannoc
