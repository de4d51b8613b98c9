/*
 * Checks the main menu markers of every demo mage. ReadMainMenu must give back each figure exactly
 * as the mage holds it after the core's number conversion, and must find the box point right after
 * the war table. On the Blitz page the figures must carry thousands separators, and on the Guild
 * page each label the reader looks for must appear only once, so a forward search cannot land on
 * the wrong row.
 */
#include <gtest/gtest.h>

#include <string>

#include "demo/demo_mages.h"
#include "demo_server_fixture.h"
#include "page_readers.h"
#include "text/number_conversion.h"
#include "text/text_search.h"

namespace brannoc::demo::testing {
namespace {

class MainMenuMarkers : public DemoServerTest {};

TEST_F(MainMenuMarkers, EveryFigureOfEveryMageReadsBack) {
    for (const DemoMage& mage : DemoMages()) {
        SCOPED_TRACE(mage.serverKey);
        const std::string page =
            CompanionPageText(Page(mage.serverKey, "/cgi-bin/mainmenu.cgi"), Domain());
        const MainMenuTexts t = ReadMainMenu(page);

        EXPECT_EQ(t.name, mage.name);
        // ToInt16, ToInt32 and ToSingle are the same conversions the handler uses, so a figure
        // that reads back here reads back in the companion.
        EXPECT_EQ(ToInt16(t.number), mage.number);
        EXPECT_EQ(ToInt16(t.rank), mage.rank);
        EXPECT_EQ(ToInt32(t.power), mage.power);
        EXPECT_EQ(ToSingle(t.mana), static_cast<float>(mage.mana));
        EXPECT_EQ(ToSingle(t.manaBracket), static_cast<float>(mage.manaPerTurn));
        EXPECT_EQ(ToInt32(t.items), mage.items);
        EXPECT_EQ(ToInt32(t.land), mage.land);
        EXPECT_EQ(ToInt16(t.forts), mage.forts);
        EXPECT_EQ(ToSingle(t.geld), static_cast<float>(mage.geld));
        EXPECT_EQ(ToSingle(t.population), static_cast<float>(mage.population));
        EXPECT_EQ(ToSingle(t.maxPopulation), static_cast<float>(mage.maxPopulation));
        EXPECT_EQ(ToInt16(t.allies), mage.allies);
        EXPECT_EQ(ToInt16(t.turnsLeft), mage.turnsLeft);
        EXPECT_EQ(ToInt32(t.turnsUsed), mage.turnsUsed);

        // The box goes right after the war table, still above the turns line.
        EXPECT_EQ(Between(page, t.boxAt - 8, t.boxAt), "</table>");
        // The last war.cgi before the box must follow the last "ALLIED MAGES" before it, so the
        // table closed is the war table below the allies row.
        EXPECT_GT(FindLast(page, "war.cgi", t.boxAt), FindLast(page, "ALLIED MAGES", t.boxAt));
        // Find returns 0 on a miss, so a positive value means a turns line still follows the box.
        EXPECT_GT(Find(page, " turn(s) available", t.boxAt), 0);
    }
}

TEST_F(MainMenuMarkers, FiguresCarryThousandsSeparators) {
    const std::string page = Page("blitz", "/cgi-bin/mainmenu.cgi");
    const MainMenuTexts t = ReadMainMenu(CompanionPageText(page, Domain()));
    // The figures are read as text, separators included, before any conversion.
    EXPECT_EQ(t.power, "5,493,150");
    EXPECT_EQ(t.geld, "12,500,000");
    EXPECT_EQ(t.population + "/" + t.maxPopulation, "310,000/360,000");
    EXPECT_EQ(t.turnsUsed, "8,765");
}

TEST_F(MainMenuMarkers, UpperCaseLabelsStandOnlyAtTheirFigures) {
    // A label found earlier than its own row would make the reader take the wrong figure.
    const std::string page = CompanionPageText(Page("guild", "/cgi-bin/mainmenu.cgi"), Domain());
    for (const char* label : {"ITEM", "LAND", "FORTRESS", "GELD", "POPULATION", "ALLIED MAGES",
                              "Ranking", "Net Power", "Magic Power", " (#"}) {
        SCOPED_TRACE(label);
        const Pos first = Find(page, label);
        ASSERT_GT(first, 0);
        // A second search starting one past the first must return 0, that is, find nothing more.
        EXPECT_EQ(Find(page, label, first + 1), 0);
    }
}

}  // namespace
}  // namespace brannoc::demo::testing
