/*
 * Adds a net-power note after each unit's bid box on a recruiting page. GetRecruiting works on a
 * copy of the page, starting from "Your Bid". For each encyclopedia link it reads the unit name,
 * the offered count from the next cell and the cost from the cell after the next span. Note then
 * builds the bracketed power and a tooltip from the unit record and CurrentMage.ArmyPower. The
 * copy replaces the page only after every row succeeds.
 */
#include "pages/recruiting_page.h"

#include "encyclopedia/unit_database.h"
#include "pages/page_context.h"
#include "text/failure.h"
#include "text/number_conversion.h"
#include "text/number_forms.h"
#include "text/text_edit.h"
#include "text/text_search.h"

namespace brannoc {

namespace {

constexpr const char* Quote = "\"";

// Require fails when the search found nothing, and the failure names this unit's offer as the
// place.
Pos InRow(Pos found, std::string_view what, const std::string& unit) {
    return Require(found, what, "the offer of " + unit);
}

// The cell text that starts just after the ">" found from `from` up to the next "<".
struct Cell {
    std::string text;
    Pos end = 0;  // position of the "<" that ends it
};

Cell CellAfter(const std::string& page, Pos from, const std::string& unit, std::string_view what) {
    const Pos close = InRow(Find(page, ">", from), what, unit);
    Cell cell;
    cell.end = InRow(Find(page, "<", close + 1), what, unit);
    cell.text = Between(page, close + 1, cell.end);
    return cell;
}

// Per-unit upkeep times the count, in single precision, as a whole number.
std::int32_t Upkeep(float perUnit, std::int32_t count) {
    // The multiplication happens in float, so large counts carry single-precision error before the
    // conversion to a whole number.
    return ToInt32(static_cast<double>(perUnit * static_cast<float>(count)));
}

std::string Note(const RecruitingContext& context, const UnitRecord& unit, std::int32_t count,
                 std::int32_t cost) {
    const std::int32_t upkeepGeld = Upkeep(unit.UpkeepCosts.Gold, count);
    const std::int32_t upkeepMana = Upkeep(unit.UpkeepCosts.Mana, count);
    const std::int32_t upkeepPopulation = Upkeep(unit.UpkeepCosts.Population, count);
    // The stack's net power is power rank times count, checked against 32 bits.
    const std::int32_t stack = CheckedInt32(static_cast<long long>(unit.PowerRank) * count);

    const std::int32_t armyPower = context.CurrentMage.ArmyPower;
    std::string share;
    // The share is left out unless there is an army. For example, army 9000 plus a stack of 1000
    // gives 1000/10000 = 0.1 of the army with the stack.
    if (armyPower > 0) {
        const std::int32_t withStack = CheckedInt32(static_cast<long long>(armyPower) + stack);
        share = FormatPercent(Divide(stack, withStack)) + " of current army &#13;";
    }
    const std::string ratio = FormatCostRatio(Divide(stack, cost));

    // The acronym's title holds the tooltip, and &#13; splits it into lines. The mouse handlers
    // are written with double quotes because the title uses single quotes.
    return "<acronym title='" + share + "Upkeep: " + FormatWhole(upkeepGeld) + "G/" +
           FormatWhole(upkeepMana) + "M/" + FormatWhole(upkeepPopulation) + "P,  " + ratio +
           " NP/Cost" + "' onMouseOver=" + Quote + "this.style.color='#DDAA77'" + Quote +
           " onMouseOut=" + Quote + "this.style.color=''" + Quote + ">(" + FormatWhole(stack) +
           "NP)</acronym>";
}

}  // namespace

std::string GetRecruiting(RecruitingContext& context, std::string& pageText) {
    // Every note is drawn from the offer's unit: without the unit files there are none.
    if (!UnitFiguresShown(context.units)) {
        return pageText;
    }
    // Built on a copy: a row that fails leaves the page as the game sent it.
    std::string page = pageText;
    const Pos bid = Require(FindAnyCase(page, "Your Bid"), "Your Bid", "the recruiting page");
    Pos link = FindAnyCase(page, "encyclopedia", bid);
    // A position of zero means not found, and that ends the loop.
    while (link > 0) {
        const Pos nameStart =
            Require(Find(page, ">", link), "unit name", "the recruiting page") + 1;
        const Pos nameEnd =
            Require(Find(page, "<", nameStart), "unit name end", "the recruiting page");
        std::string unitName = Between(page, nameStart, nameEnd);

        const Pos offerCell = InRow(FindAnyCase(page, "<td", nameEnd), "<td", unitName);
        const Cell offer = CellAfter(page, offerCell, unitName, "number on offer");
        const std::int32_t count = ToInt32(offer.text);

        const Pos span = InRow(FindAnyCase(page, "span", offer.end), "span", unitName);
        const Cell cost = CellAfter(page, span, unitName, "cost");
        const std::int32_t costFigure = ToInt32(cost.text);

        const Pos input = InRow(FindAnyCase(page, "input", cost.end), "input", unitName);
        const Pos insertAt = InRow(Find(page, ">", input), "input >", unitName) + 1;

        // The note is inserted after the ">" of the input tag, so it appears right after the bid
        // box.
        const UnitRecord unit = UnitByName(context.units, unitName);
        const std::string note = Note(context, unit, count, costFigure);
        InsertTextInPlace(page, note, insertAt);

        // The search restarts at the start of the inserted note. The note holds no "encyclopedia",
        // so the next match is the next offer.
        link = FindAnyCase(page, "encyclopedia", insertAt);
    }
    // Any failure above throws before this line, so pageText keeps the page as received.
    pageText = std::move(page);
    return pageText;
}

}  // namespace brannoc
