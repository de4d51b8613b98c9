/*
 * Checks the demo servers' status report against each demo mage's known figures, using the same
 * text readers the program uses on that page. Each test fetches the report through ReportOf. It
 * then cuts figures, the building table or the army list out of the text and compares them with
 * the DemoMage fields. The last two tests pin where a breakdown is inserted and that no label word
 * appears before the status table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo/demo_mages.h"
#include "demo_server_fixture.h"
#include "page_readers.h"
#include "pages/status_report_page.h"
#include "text/html_text.h"
#include "text/number_conversion.h"
#include "text/text_edit.h"
#include "text/text_search.h"

namespace brannoc::demo::testing {
namespace {

class StatusReportMarkers : public DemoServerTest {
  protected:
    // Fetches the mage's report.cgi page from its own server and passes it through
    // CompanionPageText for the fixture's domain, so every test reads the same text.
    static std::string ReportOf(const DemoMage& mage) {
        return CompanionPageText(Page(mage.serverKey, "/cgi-bin/report.cgi"), Domain());
    }
};

// Reads one figure: the visible text from the label to the terminator, with breaks removed, parsed
// as a number. The terminator is mostly the first letter of the next label, so Rank reads up to
// the P that opens Power.
double Figure(const std::string& page, const std::string& label, const std::string& terminator) {
    return ParseNumber(StripBreaks(VisibleTextBetween(page, label, terminator)));
}

TEST_F(StatusReportMarkers, EveryLabelReadsItsFigureUpToTheNextLabel) {
    for (const DemoMage& mage : DemoMages()) {
        SCOPED_TRACE(mage.serverKey);
        const std::string page = ReportOf(mage);
        struct Case {
            const char* label;
            const char* terminator;
            long long expected;
        };
        // Each case pairs a label with what ends its figure; Magic Power and Population end at a
        // slash instead of at another label, and Spell Level ends at the whole word Population.
        const Case cases[] = {
            {"Rank", "P", mage.rank},
            {"Power", "L", mage.power},
            {"Magic Power", "/", mage.mana},
            {"Land", "F", mage.land},
            {"Fortress", "G", mage.forts},
            {"Geld", "I", mage.geld},
            {"Item", "U", mage.items},
            {"Units", "T", mage.UnitTotal()},
            {"Turns left", "S", mage.turnsLeft},
            {"Spell Level", "Population", mage.spellLevel},
            {"Population", "/", mage.population},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.label);
            // Figure returns a double, so the whole-number expectation is converted and compared
            // exactly.
            EXPECT_EQ(Figure(page, c.label, c.terminator), static_cast<double>(c.expected));
        }
        // The widths the figures are stored in.
        EXPECT_NO_THROW(ToInt16(StripBreaks(VisibleTextBetween(page, "Turns left", "S"))));
        EXPECT_NO_THROW(
            ToInt16(StripBreaks(VisibleTextBetween(page, "Spell Level", "Population"))));
    }
}

TEST_F(StatusReportMarkers, BuildingTableGivesMarketsAtItem7AndBarriersAtItem19) {
    for (const DemoMage& mage : DemoMages()) {
        SCOPED_TRACE(mage.serverKey);
        const std::vector<std::string> items =
            ExtractTextItems(ReportOf(mage), "Building Info.", "Spells Affecting");
        // Twenty items are needed before items[19] may be read.
        ASSERT_GE(items.size(), 20u);
        EXPECT_EQ(items[6], "Markets");
        // A building's count is the item right after its name: Markets at 6 has its count at 7,
        // and Barriers at 18 has its count at 19.
        EXPECT_EQ(ToInt16(items[7]), mage.Markets());
        EXPECT_EQ(items[18], "Barriers");
        EXPECT_EQ(ToInt16(items[19]), mage.Barriers());
        // Nothing of the spells section leaks into the table.
        EXPECT_EQ(items.size(), 4 + 2 * mage.buildings.size());
    }
}

TEST_F(StatusReportMarkers, ArmyListHasEachUnitWithItsAmount) {
    for (const DemoMage& mage : DemoMages()) {
        SCOPED_TRACE(mage.serverKey);
        const std::vector<ArmyTexts> army = ReadArmy(ReportOf(mage));
        // The sizes must match before the loop indexes both lists by the same i, and the units
        // must come in the mage's own order.
        ASSERT_EQ(army.size(), mage.army.size());
        for (std::size_t i = 0; i < army.size(); ++i) {
            EXPECT_EQ(army[i].unitName, mage.army[i].plural);
            EXPECT_EQ(ToInt32(army[i].count), mage.army[i].count);
        }
    }
}

TEST_F(StatusReportMarkers, BreakdownGoesInsideTheGeneralInfoBlock) {
    const std::string page = ReportOf(*MageOnServer("guild"));
    const Pos at = ReportInsertionPoint(page);
    const std::string before = "General Info.</div><div class=general>";
    // Takes the before.size() characters that end at the insertion point, so the test passes only
    // if that point sits right after the opening general div.
    EXPECT_EQ(Between(page, at - static_cast<Pos>(before.size()), at), before);
}

TEST_F(StatusReportMarkers, NoLabelWordStandsAboveTheStatusTable) {
    // Labels are first looked for in any letter case: a menu or heading above the table that
    // held one would move the reader's starting point.
    const std::string page = ReportOf(*MageOnServer("blitz"));
    const Pos tableStart = Find(page, "<td class=label>Rank<");
    // The table's Rank cell must be found at a positive position before the label positions are
    // compared with it.
    ASSERT_GT(tableStart, 0);
    for (const char* label : {"rank", "power", "land", "fortress", "geld", "item", "units",
                              "turns left", "spell level", "population", "magic power"}) {
        // For every label, including the multi-word ones, the first hit in any letter case must
        // lie past the table start.
        EXPECT_GT(FindAnyCase(page, label), tableStart) << label;
    }
}

}  // namespace
}  // namespace brannoc::demo::testing
