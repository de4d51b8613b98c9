/*
 * Tests the power breakdown text and the army power total. PowerBreakdown lists each source of the
 * mage's power with its share of the total power, then lists the power not accounted for. It
 * separates lines with CR LF, or with "<br />" and CR LF when asked for HTML. ArmyPowerTotal
 * changes each army entry's unit name to its singular, looks that name up in the session's unit
 * list, and adds count times PowerRank into ArmyPower. Unknown units count 0 and show a dialog.
 * The total stops at an empty name or just before it would pass 32 bits.
 */
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>

#include "common/page_fixture.h"
#include "encyclopedia/unit_database.h"
#include "pages/power_breakdown.h"

namespace brannoc {
namespace {

class PowerBreakdownTest : public ::testing::Test {
  protected:
    PowerBreakdownTest() {
        // The unit list holds only these three units. The 1,000,000,000 Titan lets a total pass 32
        // bits after just a few units.
        t.session.Units.clear();
        AddUnit("Archangel", 4000);
        AddUnit("Pikeman", 35);
        AddUnit("Colossal Titan", 1000000000);
        t.dialogs.messages.clear();
    }
    void AddUnit(const char* name, std::int32_t power) {
        UnitRecord unit;
        unit.Name = name;
        unit.PowerRank = power;
        t.session.Units.push_back(unit);
    }
    // The record of the worked example: an army of 40,000 power.
    void ExampleMage() {
        MageStatus& mage = t.session.CurrentMage;
        mage.Power = 250000;
        mage.Land = 120;
        mage.Forts = 3;
        mage.SpellLevel = 12;
        mage.Items = 4;
        mage.Allies = 2;
        mage.Geld = 123456;
        mage.Mana = 3000;
        mage.Population = 9000;
        mage.Barriers = 6;
        // The army gives the name in plural form; ArmyPowerTotal turns it into the singular
        // Archangel and counts 10 times 4,000 = 40,000.
        mage.Army = {{"Archangels", 10}};
    }

    testing::PageFixture t;
};

// The contributions add up to 278,195, so 250,000 minus 278,195 leaves -28,195 unaccounted, -11.3%
// of the total. Shares are rounded to one decimal, so Geld's 25 shows as 0%.
const char* const kExampleLines[] = {
    "Total Power: 250,000",
    "Land Power: 120,000 (48%)",
    "Army Power: 40,000 (16%)",
    "Fortress Power: 58,080 (23.2%) (2.5% of land)",
    "Spell Level Power: 12,000 (4.8%)",
    "Item Power: 4,000 (1.6%)",
    "Ally Power: 20,000 (8%)",
    "Geld Power: 25 (0%)",
    "Mana Power: 150 (0.1%)",
    "Pop Power: 180 (0.1%)",
    "Barrier Power: 23,760 (9.5%) (5% of land)",
    "Unaccounted Power: -28,195 (-11.3%)",
};

// The separator goes between lines only, with none after the last.
std::string Joined(const std::string& separator) {
    std::string text;
    for (std::size_t i = 0; i < std::size(kExampleLines); ++i) {
        text += kExampleLines[i];
        if (i + 1 < std::size(kExampleLines)) {
            text += separator;
        }
    }
    return text;
}

TEST_F(PowerBreakdownTest, TheWorkedExample) {
    ExampleMage();
    EXPECT_EQ(PowerBreakdown(t.context, false), Joined("\r\n"));
    EXPECT_EQ(PowerBreakdown(t.context, true), Joined("<br />\r\n"));
    EXPECT_EQ(t.session.CurrentMage.ArmyPower, 40000);
    EXPECT_EQ(t.session.CurrentMage.Army[0].UnitName, "Archangel");
    EXPECT_TRUE(t.dialogs.messages.empty());
}

TEST_F(PowerBreakdownTest, WithoutAStatusReport) {
    ExampleMage();
    // A SpellLevel of 0 is taken to mean that no status report has been read, so only the prompt
    // is returned.
    t.session.CurrentMage.SpellLevel = 0;
    t.session.CurrentMage.ArmyPower = 77;
    EXPECT_EQ(PowerBreakdown(t.context, true), "Go to Status Report first.");
    EXPECT_EQ(t.session.CurrentMage.ArmyPower, 77);  // nothing else is done
    testing::PageFixture fresh;
    EXPECT_EQ(PowerBreakdown(fresh.context, false), "Go to Status Report first.");
}

TEST_F(PowerBreakdownTest, FailuresWhileBuildingTheText) {
    struct Case {
        const char* name;
        std::function<void(MageStatus&)> change;
        std::string expected;
    };
    // A divide by zero keeps the lines finished so far, each with its separator, while 0/0 or a
    // 32-bit overflow replaces the whole text with the data-missing message.
    const Case cases[] = {
        {"a contribution divided by a power of 0 keeps the completed lines",
         [](MageStatus& m) { m.Power = 0; }, "Total Power: 0<br />\r\n"},
        {"0 divided by 0 is an overflow",
         [](MageStatus& m) {
             m.Power = 0;
             m.Land = 0;
         },
         "Data Missing-Load Status Page"},
        {"fortresses divided by a land of 0", [](MageStatus& m) { m.Land = 0; },
         "Total Power: 250,000<br />\r\nLand Power: 0 (0%)<br />\r\n"
         "Army Power: 40,000 (16%)<br />\r\n"},
        {"no fortresses on no land is 0 / 0",
         [](MageStatus& m) {
             m.Land = 0;
             m.Forts = 0;
         },
         "Data Missing-Load Status Page"},
        {"unaccounted power beyond 32 bits",
         [](MageStatus& m) {
             // The negative land pushes the unaccounted power past 2,147,483,647.
             m.Power = 2147483647;
             m.Land = -1000000;
         },
         "Data Missing-Load Status Page"},
    };
    for (const Case& c : cases) {
        ExampleMage();
        c.change(t.session.CurrentMage);
        EXPECT_EQ(PowerBreakdown(t.context, true), c.expected) << c.name;
    }
}

TEST_F(PowerBreakdownTest, ArmyTotalUsesSingularNamesAndStopsBeforeAnOverflow) {
    MageStatus& mage = t.session.CurrentMage;
    mage.Army = {{"Pikemen", 10}, {"Dragons", 5}, {"Archangels", 2}};
    ArmyPowerTotal(t.context);
    // 10 Pikemen at 35 plus 2 Archangels at 4,000 make 8,350; Dragon is not in the unit list and
    // adds nothing.
    EXPECT_EQ(mage.ArmyPower, 10 * 35 + 2 * 4000);
    EXPECT_EQ(mage.Army[0], (ArmyEntry{"Pikeman", 10}));
    EXPECT_EQ(mage.Army[1].UnitName, "Dragon");
    ASSERT_EQ(t.dialogs.messages.size(), 1u);  // the unknown unit counts 0
    EXPECT_EQ(t.dialogs.messages[0].text, "Dragon not found.");

    mage.Army = {{"Colossal Titans", 2}, {"Colossal Titans", 1}, {"Pikemen", 1}};
    ArmyPowerTotal(t.context);
    // 2 Titans make 2,000,000,000, and the next 1,000,000,000 would make 3,000,000,000, so the
    // total stops there and later entries keep their plural names.
    EXPECT_EQ(mage.ArmyPower, 2000000000);        // the sum would pass 2,147,483,647
    EXPECT_EQ(mage.Army[2].UnitName, "Pikemen");  // not reached

    mage.Army = {{"Pikemen", 1}, {"Colossal Titans", 3}};
    ArmyPowerTotal(t.context);
    // 3 Titans on their own make 3,000,000,000, so the total stops after the Pikeman's 35.
    EXPECT_EQ(mage.ArmyPower, 35);  // the product alone passes it

    mage.Army = {{"Pikemen", 1}, {"", 3}, {"Pikemen", 1}};
    ArmyPowerTotal(t.context);
    EXPECT_EQ(mage.ArmyPower, 35);  // an empty name ends the total quietly

    mage.Army.clear();
    ArmyPowerTotal(t.context);
    EXPECT_EQ(mage.ArmyPower, 0);
}

TEST_F(PowerBreakdownTest, TheBreakdownShowsAPartialArmyTotal) {
    ExampleMage();
    t.session.CurrentMage.Army = {{"Colossal Titans", 2}, {"Colossal Titans", 1}};
    const std::string text = PowerBreakdown(t.context, false);
    // 2,000,000,000 out of 250,000 total power is 800,000%.
    EXPECT_NE(text.find("\r\nArmy Power: 2,000,000,000 (800000%)\r\n"), std::string::npos) << text;
}

TEST_F(PowerBreakdownTest, ALookupBoxThatReplacesTheArmyDoesNotBreakTheTotal) {
    MageStatus& mage = t.session.CurrentMage;
    mage.Army = {{"Dragons", 1}, {"Pikemen", 2}, {"Pikemen", 3}};
    // The dialog for the unknown Dragon replaces the army while the total is running; the total
    // then stops without reading the new entry or making its name singular.
    t.dialogs.onBox = [&] {
        mage.Army = {{"Archangels", 1}};
        mage.Army.shrink_to_fit();
    };
    ArmyPowerTotal(t.context);

    ASSERT_EQ(mage.Army.size(), 1u);
    EXPECT_EQ(mage.Army[0], (ArmyEntry{"Archangels", 1}));
    EXPECT_EQ(mage.ArmyPower, 0);  // the unknown unit counted 0, then the end
}

}  // namespace
}  // namespace brannoc
