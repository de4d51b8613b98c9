#include "pages/status_report_page.h"

#include <cmath>
#include <string>
#include <vector>

#include "pages/page_context.h"
#include "pages/power_breakdown.h"
#include "text/failure.h"
#include "text/html_text.h"
#include "text/number_conversion.h"
#include "text/text_edit.h"
#include "text/text_search.h"

namespace brannoc {

namespace {

// Figures of the building table, by item index.
constexpr std::size_t kGeldBuildingsItem = 7;
constexpr std::size_t kBarriersItem = 19;

Pos InReport(Pos found, std::string_view what) {
    return Require(found, what, "the status report");
}

// The figure after label, without line breaks and surrounding blanks.
std::string Figure(const std::string& page, const char* label, const char* terminator) {
    return StripBreaks(VisibleTextBetween(page, label, terminator));
}

// The army as the power figures see it.
ArmyContext ArmyOf(StatusReportContext& context) {
    return ArmyContext{context.CurrentMage, context.units};
}

// The figure after label, converted; a label the page lacks is named as what the reading
// missed, not the "Error" that stands in for its figure.
template <typename Convert>
auto FigureOf(const std::string& page, const char* label, const char* terminator, Convert convert) {
    try {
        return convert(Figure(page, label, terminator));
    } catch (Failure& failure) {
        if (FindAnyCase(page, label) == 0) {
            failure.SetMissing("'" + std::string(label) + "' not found");
        }
        throw;
    }
}

std::int16_t Int16(const std::string& text) {
    return ToInt16(text);
}
std::int32_t Int32(const std::string& text) {
    return ToInt32(text);
}
float Single(const std::string& text) {
    return ToSingle(text);
}

void ReadFigures(StatusReportContext& context, const std::string& page) {
    MageStatus& mage = context.CurrentMage;
    mage.Rank = FigureOf(page, "Rank", "P", Int16);
    mage.Power = FigureOf(page, "Power", "L", Int32);
    mage.Mana = FigureOf(page, "Magic Power", "/", Single);
    mage.Land = FigureOf(page, "Land", "F", Int32);
    mage.Forts = FigureOf(page, "Fortress", "G", Int16);
    mage.Geld = FigureOf(page, "Geld", "I", Single);
    mage.Items = FigureOf(page, "Item", "U", Int32);
    context.ReportedUnits = FigureOf(page, "Units", "T", Int32);
    mage.TurnsLeft = FigureOf(page, "Turns left", "S", Int16);
    mage.SpellLevel = FigureOf(page, "Spell Level", "Population", Int16);
    mage.Population = FigureOf(page, "Population", "/", Single);
}

void ReadBuildingTable(StatusReportContext& context, const std::string& page) {
    // The items after the barriers (the army list, often most of the page) are not needed.
    const std::vector<std::string> buildings =
        ExtractFirstTextItems(page, "Building Info.", "Spells Affecting", kBarriersItem + 1);
    if (buildings.size() <= kBarriersItem) {
        throw Failure(FailureCode::SubscriptOutOfRange,
                      "Subscript out of range: the building table has " +
                          std::to_string(buildings.size()) + " items, not 20");
    }
    context.CurrentMage.Barriers = ToInt16(buildings[kBarriersItem]);
    context.CurrentMage.GeldBuildings = ToInt16(buildings[kGeldBuildingsItem]);
}

// Every unit linked to the encyclopedia between "Units Info." and "Hero Info.", with the
// count from the third cell after its name.
void ReadArmy(StatusReportContext& context, const std::string& page) {
    const Pos units = InReport(FindAnyCase(page, "Units Info."), "Units Info.");
    const Pos heroes = FindAnyCase(page, "Hero Info.", units);
    Pos link = FindAnyCase(page, "encyclopedia", units);
    std::vector<ArmyEntry>& army = context.CurrentMage.Army;
    std::size_t index = 0;
    while (link > 0 && link <= heroes) {
        const Pos nameStart = InReport(Find(page, ">", link), "unit name") + 1;
        const Pos nameEnd = InReport(Find(page, "<", nameStart), "end of unit name");
        army.resize(index + 1);
        army[index].UnitName = Between(page, nameStart, nameEnd);

        // A missing cell would send the next search back to the start of the page and read
        // the same unit for ever; it ends the reading instead.
        // The description is only written for a failure: most rows have every cell.
        const auto inCell = [&army, index](Pos found) {
            return found != 0 ? found : InReport(found, "count cell of " + army[index].UnitName);
        };
        const Pos first = inCell(FindAnyCase(page, "<td", nameStart));
        const Pos second = inCell(FindAnyCase(page, "<td", first + 3));
        const Pos third = inCell(FindAnyCase(page, "<td", second + 3));
        const Pos countStart = inCell(Find(page, ">", third + 3)) + 1;
        const Pos countEnd = inCell(Find(page, "<", countStart));
        army[index].Count = ToInt32(Between(page, countStart, countEnd));

        link = FindAnyCase(page, "encyclopedia", countStart);
        ++index;
    }
    ArmyContext power = ArmyOf(context);
    ArmyPowerTotal(power);
}

double ExpectedGeldIncome(const MageStatus& mage) {
    // The sum and product under the root are 16-bit figures.
    const std::int16_t scaled = CheckedInt16(10LL * CheckedInt16(mage.GeldBuildings + 10LL));
    const double underRoot = Divide(scaled, mage.Land);
    if (underRoot < 0) {
        ThrowInvalidArgument("square root of " + ShortestDecimal(underRoot));
    }
    return static_cast<double>(mage.Population) * std::sqrt(underRoot) + 1000;
}

void InsertBreakdown(StatusReportContext& context, std::string& page) {
    const Pos general = InReport(Find(page, "General Info."), "General Info.");
    const Pos firstBracket = InReport(Find(page, ">", general), "General Info. >");
    const Pos secondBracket = InReport(Find(page, ">", firstBracket + 1), "General Info. >>");
    const double income = ExpectedGeldIncome(context.CurrentMage);
    ArmyContext army = ArmyOf(context);
    const std::string insertion = "<br /><br />" + PowerBreakdown(army, true) +
                                  "<br /><br />Expected Geld Income: " + FormatWhole(income);
    InsertTextInPlace(page, insertion, secondBracket + 1);
}

}  // namespace

void GetReport(StatusReportContext& context, std::string& pageText) {
    try {
        ReadFigures(context, pageText);
        ReadBuildingTable(context, pageText);
        ReadArmy(context, pageText);
        InsertBreakdown(context, pageText);
    } catch (...) {
        const FailureInfo failure = DescribeCurrentException();
        context.missing = failure.missing;
        context.dialogs.MessageBox(std::to_string(failure.number) + " - " + failure.description,
                                   "Error?!  Tell me!", MessageButtons::Ok, MessageIcon::Critical);
    }
}

}  // namespace brannoc
