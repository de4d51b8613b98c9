// The companion's recruiting, hero and item handlers on the pages the demo serves.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "common/test_session.h"
#include "common/test_units.h"
#include "demo/demo_mages.h"
#include "demo/page_template.h"
#include "demo_server_fixture.h"
#include "encyclopedia/unit_database.h"
#include "page_readers.h"
#include "pages/hero_page.h"
#include "pages/item_pages.h"
#include "pages/recruiting_page.h"
#include "shell/contexts.h"
#include "shell/server_profiles.h"
#include "text/text_search.h"

namespace brannoc::demo::testing {
namespace {

// Each test builds its own TestSession, so the units and the server chosen in one test never reach
// another.
class ArmyAndItemPages : public DemoServerTest {
  protected:
    // A session on the mage's server that knows the demo's units from their files.
    static void Prepare(::brannoc::testing::TestSession& t, const DemoMage& mage) {
        ::brannoc::testing::CopyDemoUnitFiles(t.dataFolder());
        // The units have to be loaded before any context is taken from the session, because the
        // recruiting notes are worked out from unit data.
        LoadUnits(UnitLoadContextOf(t.session));
        SelectServer(t.session, mage.serverKey);
        // Clearing the dialogs here leaves only what the page handlers raise for the later checks.
        t.dialogs.messages.clear();
    }
    // Fetches the script's page from the demo server for the mage's server key and passes it
    // through CompanionPageText with the fixture's domain.
    static std::string CompanionPage(const DemoMage& mage, const char* script) {
        return CompanionPageText(Page(mage.serverKey, std::string("/cgi-bin/") + script), Domain());
    }
    static int Count(const std::string& text, const std::string& what) {
        int n = 0;
        // The search restarts one character past each match, so overlapping matches count:
        // Count("aaa", "aa") is 2.
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
            ++n;
        }
        return n;
    }
};

TEST_F(ArmyAndItemPages, EveryOfferOnBothRecruitingPagesGetsItsNote) {
    for (const DemoMage& mage : DemoMages()) {
        SCOPED_TRACE(mage.serverKey);
        ::brannoc::testing::TestSession t(Domain());
        Prepare(t, mage);
        for (const bool spawning : {false, true}) {
            std::string page = CompanionPage(mage, spawning ? "spawning.cgi" : "swords.cgi");
            // The context is taken after Prepare so it sees the loaded units and the selected
            // server.
            RecruitingContext context = RecruitingContextOf(t.session);
            GetRecruiting(context, page);
            const auto& offers = spawning ? mage.spawnOffers : mage.swordsOffers;
            // Each note begins with an empty value attribute followed by the upkeep acronym, so
            // one match stands for one annotated offer.
            EXPECT_EQ(Count(page, "value=\"\"><acronym title='Upkeep: "),
                      static_cast<int>(offers.size()))
                << page;
        }
        EXPECT_TRUE(t.dialogs.messages.empty()) << t.dialogs.messages[0].text;
    }

    // 400 Pikemen of 35 power and a quarter geld upkeep each, for 10,000 geld.
    ::brannoc::testing::TestSession t(Domain());
    Prepare(t, *MageOnServer("guild"));
    std::string page = CompanionPage(*MageOnServer("guild"), "swords.cgi");
    RecruitingContext context = RecruitingContextOf(t.session);
    GetRecruiting(context, page);
    // The expected note follows from the figures above: 400 × 35 = 14,000 NP, 400 × 0.25 = 100
    // geld upkeep, and 14,000 / 10,000 = 1.4 NP per geld of cost.
    EXPECT_NE(Find(page,
                   "<acronym title='Upkeep: 100G/0M/400P,  1.4 NP/Cost' "
                   "onMouseOver=\"this.style.color='#DDAA77'\" "
                   "onMouseOut=\"this.style.color=''\">(14,000NP)</acronym>"),
              0);
}

TEST_F(ArmyAndItemPages, EveryHeroGetsItsForecastAtItsServersRate) {
    const std::map<std::string, std::vector<std::string>> expected = {
        {"app", {"<td>Level 3 in Exp: 600 Turns:38 Days:0.4<BR>LORE Level 1</td>"}},
        {"blitz",
         {"<td>Level 19 in Exp: 2600 Turns:650 Days:2.3<BR>VALOR Level 12 - 15% AP "
          "increase<br>TACTICS Level 4</td>",
          "<td>Level 10 in Exp: 1500 Turns:250 Days:0.9<BR>TRADING Level 10 - 50000 Geld Per "
          "Turn </td>"}},
        {"guild",
         {"<td>Level 13 in Exp: 3700 Turns:308 Days:2.1<BR>TRADING Level 3 - 15000 Geld Per "
          "Turn <br>LORE Level 2</td>"}},
    };
    for (const DemoMage& mage : DemoMages()) {
        SCOPED_TRACE(mage.serverKey);
        ::brannoc::testing::TestSession t(Domain());
        SelectServer(t.session, mage.serverKey);
        std::string page = CompanionPage(mage, "hero.cgi");
        HeroContext context = HeroContextOf(t.session);
        // GetHero's result must equal page as the test holds it.
        EXPECT_EQ(GetHero(context, page), page);
        for (const std::string& cell : expected.at(mage.serverKey)) {
            EXPECT_NE(Find(page, cell), 0) << cell << "\n" << page;
        }
        // Each expected cell has exactly one uppercase "<BR>", and skills after the first are
        // joined by a lowercase "<br>", which this case-sensitive count skips; so the total equals
        // the number of heroes.
        EXPECT_EQ(Count(page, "<BR>"), static_cast<int>(mage.heroes.size()));
    }
}

TEST_F(ArmyAndItemPages, ItemPagesShowSharesAndTheTotalValue) {
    for (const DemoMage& mage : DemoMages()) {
        SCOPED_TRACE(mage.serverKey);
        ::brannoc::testing::TestSession t(Domain());
        std::string use = CompanionPage(mage, "useitem.cgi");
        ItemContext context = ItemContextOf(t.session);
        // Reading the use-item page also stores the mage's item total in the session.
        GetUseItem(context, use);
        EXPECT_EQ(t.session.CurrentMage.Items, mage.items);
        EXPECT_NE(Find(use, "<table class=panel width=550 "), 0);
        long long total = 0;
        for (const DemoItem& item : mage.itemList) {
            char share[64];
            // Shares are printed to one decimal and a trailing ".0" is dropped. For example, 3 of
            // 12 items gives "25.0", which becomes "25", while 1 of 3 gives "33.3".
            std::snprintf(
                share, sizeof share, "%.1f",
                100.0 * static_cast<double>(item.count) / static_cast<double>(mage.items));
            std::string text = share;
            if (text.ends_with(".0")) {
                text.resize(text.size() - 2);
            }
            EXPECT_NE(Find(use, ">" + text + "% of items</td>"), 0) << text;
            // The sale page's total is the sum of count × minPrice over all items, grouped the way
            // Grouped formats it.
            total += item.count * item.minPrice;
        }
        EXPECT_EQ(Count(use, "<td width=300>"), static_cast<int>(mage.itemList.size()));

        std::string sale = CompanionPage(mage, "sellitem.cgi");
        // The sale handler takes no context, so this check depends only on the page text.
        GetSellItem(sale);
        EXPECT_NE(Find(sale, "</table><br><br>Total Value: " + Grouped(total)), 0);
    }
}

}  // namespace
}  // namespace brannoc::demo::testing
