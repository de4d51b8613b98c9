#include "battle/battle_summary.h"

#include "battle/battle_text.h"
#include "text/failure.h"
#include "text/number_conversion.h"
#include "text/text_edit.h"

namespace brannoc {

std::string MageLabel(const BattleSide& side) {
    return side.Mage.Name + " (#" + std::to_string(side.Mage.Number) + ")";
}

std::int64_t SideArmyPower(const BattleContext& context, BattleSide& side) {
    std::int64_t sum = 0;
    try {
        for (BattleStack& stack : side.Stacks) {
            if (stack.IsAlly) {
                continue;
            }
            const UnitRecord unit = UnitByName(context.units, stack.Name);
            // 64 bits hold any count times any power, and any sum a real army reaches.
            const std::int64_t power = std::int64_t{stack.Count} * unit.PowerRank;
            if (__builtin_add_overflow(sum, power, &sum)) {
                ThrowOverflow("army power");
            }
        }
    } catch (const Failure&) {
        // The sum so far stands; a side that can't be totalled shows no share of it.
    }
    return sum;
}

void InsertBattleSummary(const BattleContext& context, std::string& html, BattleSides& sides,
                         Pos p) {
    // The net losses are counted in the units' net power: without the unit files, no summary.
    if (!UnitFiguresShown(context.units)) {
        return;
    }
    std::string summary = "<BR><BR>";
    for (BattleSide& side : sides) {
        summary += MageLabel(side) + " lost " + FormatWhole(side.NetLoss) + " Net Power";
        const std::int64_t armyPower =
            side.Mage.Name == context.CurrentMage.Name ? SideArmyPower(context, side) : 0;
        // Without the units' figures the army power is 0 and the share can't be computed.
        if (armyPower != 0) {
            const std::string share =
                PercentForm(Divide(side.NetLoss, static_cast<double>(armyPower)));
            summary +=
                " (" +
                ExplainedFigure("of " + FormatWhole(static_cast<double>(armyPower)) + " army power",
                                " " + share + " ", context.Quote) +
                ")";
        }
        summary += ".<BR>";
    }
    InsertTextInPlace(html, summary + "<BR><BR>", FindAnyCase(html, "<img", p));
}

}  // namespace brannoc
