/*
 * Writes a text breakdown of the current mage's total power by source, each line with its share of
 * the total in percent. PowerBreakdown first refreshes CurrentMage.ArmyPower through
 * ArmyPowerTotal, then turns each status figure into a power contribution with a fixed factor. The
 * army and unaccounted lines appear only when the unit figures are available. The unaccounted line
 * is whatever the other contributions leave of the total.
 */
#include "pages/power_breakdown.h"

#include <exception>

#include "encyclopedia/unit_database.h"
#include "pages/page_context.h"
#include "text/failure.h"
#include "text/number_conversion.h"

namespace brannoc {

namespace {

// A share in percent, rounded to decimals and written without trailing zeros.
std::string Share(double part, double whole, int decimals) {
    // Divides part by whole, scales to percent and rounds half to even. For example, part 1, whole
    // 3 and 1 decimal give 33.333… and then 33.3.
    return ShortestDecimal(RoundHalfEven(Divide(part, whole) * 100, decimals));
}

// "Label: amount (share%)".
std::string ShareLine(const char* label, double amount, double shareOf, double power) {
    // The shown amount and the amount the share is taken from are separate arguments, so mana and
    // population can show a rounded figure while their share comes from the exact one.
    return std::string(label) + FormatWhole(amount) + " (" + Share(shareOf, power, 1) + "%)";
}

}  // namespace

void ArmyPowerTotal(ArmyContext& context) {
    MageStatus& mage = context.CurrentMage;
    // Reset before the loop, so a failure partway leaves only the units summed so far.
    mage.ArmyPower = 0;
    try {
        // By index: the lookup's "not found" box may let a handler replace the army list, so
        // the entry is looked up again after each lookup.
        for (std::size_t i = 0; i < mage.Army.size(); ++i) {
            const std::int32_t powerRank =
                UnitPowerRankByName(context.units, mage.Army[i].UnitName);
            if (i >= mage.Army.size()) {
                break;
            }
            const std::int32_t power =
                CheckedInt32(static_cast<long long>(mage.Army[i].Count) * powerRank);
            mage.ArmyPower = CheckedInt32(static_cast<long long>(mage.ArmyPower) + power);
        }
    } catch (const std::exception&) {
        // The sum reached so far stands.
    }
}

std::string PowerBreakdown(ArmyContext& context, bool htmlBreaks) {
    // A spell level of zero is taken to mean that no status report has been read yet.
    if (context.CurrentMage.SpellLevel == 0) {
        return "Go to Status Report first.";
    }
    const std::string separator = htmlBreaks ? "<br />\r\n" : "\r\n";
    // Recomputed here so the army line and the unaccounted figure use the current army list.
    ArmyPowerTotal(context);
    const MageStatus& mage = context.CurrentMage;

    std::string text;
    try {
        const double power = mage.Power;
        const double land = static_cast<double>(mage.Land) * 1000;
        const double army = mage.ArmyPower;
        const double forts = static_cast<double>(mage.Forts) * 19360;
        const double spellLevel = static_cast<double>(mage.SpellLevel) * 1000;
        const double items = static_cast<double>(mage.Items) * 1000;
        const double allies = static_cast<double>(mage.Allies) * 10000;
        // Geld is rounded once here, and this same rounded value is used both in its line and in
        // the unaccounted sum.
        const double geld = RoundHalfEven(static_cast<double>(mage.Geld) * 0.0002);
        const double mana = static_cast<double>(mage.Mana) * 0.05;
        const double population = static_cast<double>(mage.Population) * 0.02;
        const double barriers = static_cast<double>(mage.Barriers) * 3960;

        text += "Total Power: " + FormatWhole(power) + separator;
        text += ShareLine("Land Power: ", land, land, power) + separator;
        // The army's power and what is left unaccounted need the units' figures.
        const bool armyKnown = UnitFiguresShown(context.units);
        if (armyKnown) {
            text += ShareLine("Army Power: ", army, army, power) + separator;
        }
        text += ShareLine("Fortress Power: ", forts, forts, power) + " (" +
                Share(mage.Forts, mage.Land, 2) + "% of land)" + separator;
        text += ShareLine("Spell Level Power: ", spellLevel, spellLevel, power) + separator;
        text += ShareLine("Item Power: ", items, items, power) + separator;
        text += ShareLine("Ally Power: ", allies, allies, power) + separator;
        // The geld share is taken from the rounded contribution.
        text += "Geld Power: " + FormatWhole(geld) + " (" +
                ShortestDecimal(RoundHalfEven(100 * Divide(geld, power), 1)) + "%)" + separator;
        text += ShareLine("Mana Power: ", RoundHalfEven(mana), mana, power) + separator;
        text += ShareLine("Pop Power: ", RoundHalfEven(population), population, power) + separator;
        text += ShareLine("Barrier Power: ", barriers, barriers, power) + " (" +
                Share(mage.Barriers, mage.Land, 2) + "% of land)";
        if (!armyKnown) {
            return text;
        }
        text += separator;
        // Uses the same rounded mana and population that the lines show, so the shown amounts and
        // the unaccounted figure add up to the total power.
        const double unaccounted =
            ToInt32(power - land - forts - spellLevel - items - geld - army - allies -
                    RoundHalfEven(mana) - RoundHalfEven(population) - barriers);
        text += ShareLine("Unaccounted Power: ", unaccounted, unaccounted, power);
    } catch (const Failure& failure) {
        if (failure.code() == FailureCode::Overflow ||
            failure.code() == FailureCode::TypeMismatch) {
            return "Data Missing-Load Status Page";
        }
    }
    return text;
}

}  // namespace brannoc
