// The companion's own page handlers, run on the pages the demo serves.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "common/test_session.h"
#include "demo/demo_mages.h"
#include "demo_server_fixture.h"
#include "page_readers.h"
#include "pages/main_menu_page.h"
#include "pages/status_report_page.h"
#include "shell/contexts.h"
#include "text/text_search.h"

namespace brannoc::demo::testing {
namespace {

// Built on DemoServerTest, so each test asks the one demo game started for the suite.
class CompanionHandlers : public DemoServerTest {
  protected:
    // A session that knows the demo's units, so that the army power needs no lookup box.
    static void AddDemoUnits(SessionState& session) {
        // Each table entry becomes a UnitRecord holding only a name and its PowerRank, which the
        // status report handler can use to price the army.
        for (const auto& [name, power] : kUnitPower) {
            UnitRecord unit;
            unit.Name = name;
            unit.PowerRank = power;
            session.Units.push_back(unit);
        }
    }

    // Also used by the report test to compute the expected army power, so it must list every unit
    // in any demo mage's army, or at() throws.
    static inline const std::map<std::string, std::int32_t> kUnitPower = {
        {"Pikeman", 12},   {"Archer", 15},          {"Mercenary", 18},
        {"Pegasus", 90},   {"Knight Templar", 160}, {"Lich", 420},
        {"Succubus", 210}, {"Lizard Man", 20},      {"Creeping Vines", 8}};
};

// For each demo mage, the main menu page wrapped as the companion sees it goes through GetMain;
// every figure must land in CurrentMage, and the companion's box must appear where expected.
TEST_F(CompanionHandlers, MainMenuFillsTheRecordAndTakesTheBox) {
    for (const DemoMage& mage : DemoMages()) {
        SCOPED_TRACE(mage.serverKey);
        ::brannoc::testing::TestSession t(Domain());
        // The session is given the same server key the page is fetched from.
        t.session.ServerKey = mage.serverKey;
        std::string page =
            CompanionPageText(Page(mage.serverKey, "/cgi-bin/mainmenu.cgi"), Domain());
        // rfind with position 0 matches only at the start, so the wrapped page must begin with
        // exactly the session's own CssHeader.
        ASSERT_EQ(page.rfind(t.session.CssHeader, 0), 0u);

        MainMenuContext context = MainMenuContextOf(t.session);
        GetMain(context, page);

        // An empty dialog list means the handler reported nothing while reading the page.
        EXPECT_TRUE(t.dialogs.messages.empty());
        const MageStatus& m = t.session.CurrentMage;
        EXPECT_EQ(m.Name, mage.name);
        EXPECT_EQ(m.Number, mage.number);
        EXPECT_EQ(m.Rank, mage.rank);
        EXPECT_EQ(m.Power, mage.power);
        // Mana, geld and population are held as float in the record, so the expected figures are
        // cast before comparing.
        EXPECT_EQ(m.Mana, static_cast<float>(mage.mana));
        EXPECT_EQ(m.ManaBracket, static_cast<float>(mage.manaPerTurn));
        EXPECT_EQ(m.Items, mage.items);
        EXPECT_EQ(m.Land, mage.land);
        EXPECT_EQ(m.Forts, mage.forts);
        EXPECT_EQ(m.Geld, static_cast<float>(mage.geld));
        EXPECT_EQ(m.Population, static_cast<float>(mage.population));
        EXPECT_EQ(m.MaxPopulation, static_cast<float>(mage.maxPopulation));
        EXPECT_EQ(m.Allies, mage.allies);
        EXPECT_EQ(m.TurnsLeft, mage.turnsLeft);
        EXPECT_EQ(m.TurnsUsed, mage.turnsUsed);

        // Find returns 0 when nothing is found, so a positive position proves the box link is
        // there.
        const Pos box = Find(page, "href='prog:special'");
        ASSERT_GT(box, 0);
        // The box must come after the war table's last war.cgi link and before the turns line.
        EXPECT_LT(FindLast(page, "war.cgi", box), box);
        EXPECT_LT(box, Find(page, " turn(s) available"));
        // The box must hold a one-hour chronicle link for this mage's own number.
        EXPECT_NE(Find(page, "newsresult.cgi?from=1&during=1&number=" +
                                 std::to_string(mage.number) + ">1h</a>"),
                  0);
    }
}

TEST_F(CompanionHandlers, StatusReportFillsTheRecordAndTakesTheBreakdown) {
    // The expected geld income per server key, as the breakdown prints it with thousands
    // separators.
    const std::map<std::string, std::string> expectedIncome = {
        {"app", "18,233"}, {"blitz", "501,442"}, {"guild", "170,705"}};
    for (const DemoMage& mage : DemoMages()) {
        SCOPED_TRACE(mage.serverKey);
        ::brannoc::testing::TestSession t(Domain());
        t.session.ServerKey = mage.serverKey;
        // Giving the session the demo's units lets the handler price the army without asking for
        // them.
        AddDemoUnits(t.session);
        std::string page = CompanionPageText(Page(mage.serverKey, "/cgi-bin/report.cgi"), Domain());

        StatusReportContext context = StatusReportContextOf(t.session);
        GetReport(context, page);

        EXPECT_TRUE(t.dialogs.messages.empty());
        const MageStatus& m = t.session.CurrentMage;
        EXPECT_EQ(m.Rank, mage.rank);
        EXPECT_EQ(m.Power, mage.power);
        EXPECT_EQ(m.Mana, static_cast<float>(mage.mana));
        EXPECT_EQ(m.Land, mage.land);
        EXPECT_EQ(m.Forts, mage.forts);
        EXPECT_EQ(m.Geld, static_cast<float>(mage.geld));
        EXPECT_EQ(m.Items, mage.items);
        // The unit total is kept on the session rather than in the mage record.
        EXPECT_EQ(t.session.ReportedUnits, mage.UnitTotal());
        EXPECT_EQ(m.TurnsLeft, mage.turnsLeft);
        EXPECT_EQ(m.SpellLevel, mage.spellLevel);
        EXPECT_EQ(m.Population, static_cast<float>(mage.population));
        EXPECT_EQ(m.GeldBuildings, mage.Markets());
        EXPECT_EQ(m.Barriers, mage.Barriers());

        ASSERT_EQ(m.Army.size(), mage.army.size());
        std::int64_t armyPower = 0;
        for (std::size_t i = 0; i < m.Army.size(); ++i) {
            EXPECT_EQ(m.Army[i].UnitName, mage.army[i].singular);
            EXPECT_EQ(m.Army[i].Count, mage.army[i].count);
            // Each line adds count times power; for example, 100 Archers add 100 × 15 = 1,500.
            armyPower += mage.army[i].count * kUnitPower.at(mage.army[i].singular);
        }
        EXPECT_EQ(m.ArmyPower, armyPower);

        const Pos general = Find(page, "<div class=general>");
        ASSERT_GT(general, 0);
        // 19 is the length of "<div class=general>" and 12 that of "<br /><br />", so "Total
        // Power: " must follow them directly.
        EXPECT_EQ(Find(page, "Total Power: "), general + 19 + 12);  // after "<br /><br />"
        EXPECT_NE(Find(page, "Expected Geld Income: " + expectedIncome.at(mage.serverKey)), 0);
    }
}

}  // namespace
}  // namespace brannoc::demo::testing
