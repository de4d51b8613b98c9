/*
 * Turns the ally and loss sentences of a battle report into net-power figures written into the
 * page, and fills the stacks' counts and each side's NetLoss on the way. AnnotateAllies runs
 * first, on sides whose rows are already read. Its returned position is where AnnotateLosses
 * starts, and AnnotateLosses returns where the summary is to be placed from. Both change html in
 * place, so each later search runs over the page with the earlier insertions in it. A found
 * position of 0 means the marker is missing.
 */
#include "battle/battle_losses.h"

#include <string>

#include "battle/battle_text.h"
#include "model/mage_status.h"
#include "text/failure.h"
#include "text/number_conversion.h"
#include "text/text_edit.h"

namespace brannoc {

namespace {

// The net power of a hero.
constexpr std::int32_t kHeroAmount = 100000;
// Passes 0 to 100.
constexpr int kLastPass = 100;

// Fails with SubscriptOutOfRange for a side without rows, so a report whose army table was empty
// stops here instead of matching nothing.
void RequireStacks(const BattleSide& side) {
    if (side.Stacks.empty()) {
        throw Failure(FailureCode::SubscriptOutOfRange,
                      "Subscript out of range: " + side.Mage.Name + " has no army rows");
    }
}

// Searches from the last row back and marks only the first match it meets; a detachment that
// matches no row of the side marks nothing.
void MarkAllyStack(BattleSide& side, const ArmyEntry& detachment) {
    RequireStacks(side);
    for (auto stack = side.Stacks.rbegin(); stack != side.Stacks.rend(); ++stack) {
        // The count first: it tells most stacks apart without comparing names.
        if (stack->Count == detachment.Count && stack->Name == detachment.UnitName) {
            stack->IsAlly = true;
            return;
        }
    }
}

// Only a Failure from ParseNumber counts as no; any other exception passes on.
bool IsNumber(const std::string& text) {
    try {
        ParseNumber(text);
        return true;
    } catch (const Failure&) {
        return false;
    }
}

// Records a count line in the first stack of that unit: its title, and the amount's sign.
std::string RecordCountLine(BattleSide& side, const std::string& unitName, const std::string& kind,
                            const std::string& count, std::int32_t& amount) {
    RequireStacks(side);
    std::string title;
    // Only the first stack of that name is changed. A kind other than the three changes no field
    // and gives an empty title.
    for (BattleStack& stack : side.Stacks) {
        if (stack.Name != unitName) {
            continue;
        }
        if (kind == "slain") {
            stack.Slain = ToInt32(count);
            // Slain 120 of a count of 400 gives the title "30.00% of stack, ".
            if (stack.Count > 0) {
                title += PercentForm(Divide(stack.Slain, stack.Count)) + " of stack, ";
            }
        } else if (kind == "resurrected") {
            stack.Resurrected = ToInt32(count);
            // The share uses Slain from an earlier slain line of the same stack: 30 resurrected of
            // 120 slain gives "25.00% of slain, ", and with no slain line there is no share.
            if (stack.Slain > 0) {
                title += PercentForm(Divide(stack.Resurrected, stack.Slain)) + " of slain, ";
            }
            // Resurrected and created units come back to the side, so the amount turns negative
            // and lowers NetLoss: 1050 becomes -1050.
            amount = CheckedInt32(-static_cast<long long>(amount));
        } else if (kind == "created") {
            stack.Created = ToInt32(count);
            amount = CheckedInt32(-static_cast<long long>(amount));
        }
        break;
    }
    return title;
}

}  // namespace

Pos AnnotateAllies(const BattleContext& context, std::string& html, BattleSides& sides) {
    Pos p = FindAnyCase(html, "Engage</span>");
    p = FindAnyCase(html, "'s ally", p);
    // Starts at the first search result, so a report without ally lines returns 0.
    Pos behindLast = p;
    while (p != 0) {
        ArmyEntry detachment;
        // A line reads on as " of <count> <unit name>.": the count ends at the next blank, and the
        // name ends at the next period.
        p = Behind(Find(html, " of ", p), " of ");
        Pos q = Find(html, " ", p);
        detachment.Count = ToInt32(Between(html, p, q));
        q += 1;
        p = Find(html, ".", q);
        detachment.UnitName = Between(html, q, p);
        p += 1;
        behindLast = p;
        // The detachment's net power needs its unit's figures.
        if (UnitFiguresShown(context.units)) {
            const UnitRecord unit = UnitByName(context.units, detachment.UnitName);
            const std::string text =
                "  (" +
                FormatWhole(
                    CheckedInt32(static_cast<long long>(unit.PowerRank) * detachment.Count)) +
                " NP)";
            InsertTextInPlace(html, text, p);
            // Past the inserted text, so that the loss search doesn't begin inside it.
            behindLast = p + static_cast<Pos>(text.size());
        }
        // Resumes at the inserted text, which holds no "'s ally".
        p = FindAnyCase(html, "'s ally", p);

        // Both sides are tried, and each must have rows, or RequireStacks fails.
        for (BattleSide& side : sides) {
            MarkAllyStack(side, detachment);
        }
    }
    return behindLast;
}

Pos AnnotateLosses(const BattleContext& context, std::string& html, BattleSides& sides,
                   Pos behindAllies) {
    Pos noteStart = FindAnyCase(html, "Assault Note");
    bool firstPhase = true;
    std::string terminator = ".";
    std::size_t sideIndex = kInvader;
    // With ally lines, reading starts behind them; without them, it starts at the note.
    Pos p = behindAllies > 0 ? behindAllies : noteStart;

    for (int pass = 0; pass <= kLastPass; ++pass) {
        // A missing "(#" gives 0, so p becomes 2.
        p = FindAnyCase(html, "(#", p) + 2;
        // A mage number past the note ends the first phase, even when no other one follows it:
        // the loss lines from "Assault Result" on are all counted, however few they are.
        const bool pastNote = firstPhase && p > noteStart;
        // In the first phase, a number past the note is not read; that pass only switches to the
        // second phase.
        if (!pastNote) {
            if (p == 2) {
                return FindAnyCase(html, "Assault Result");
            }
            const std::int32_t number = ToInt32(Between(html, p, FindAnyCase(html, ")'s ", p)));
            // A number that belongs to neither side keeps the previous side, the invader at first.
            if (number == sides[kInvader].Mage.Number) {
                sideIndex = kInvader;
            } else if (number == sides[kDefender].Mage.Number) {
                sideIndex = kDefender;
            }
            BattleSide& side = sides[sideIndex];

            p = Behind(FindAnyCase(html, ")'s ", p), ")'s ");
            const std::string word = Between(html, p, Find(html, " ", p));
            std::int32_t amount = 0;
            std::string title;
            // A hero's net power is known; a unit's needs the unit files.
            bool shown = true;
            if (word == "hero") {
                amount = kHeroAmount;
            } else if (!IsNumber(word)) {
                return p;
            } else {
                p = Find(html, " ", p) + 1;
                Pos q = FindAnyCase(html, " are", p);
                std::string unitName = Between(html, p, q);
                // Skips " are ".
                q += 5;
                // In the first phase, the kind ends at the period; after the switch, it ends at
                // the next blank.
                p = Find(html, terminator, q);
                const std::string kind = Between(html, q, p);
                const UnitRecord unit = UnitByName(context.units, unitName);
                // 120 units with a PowerRank of 35 give 4200.
                amount = ToInt32(ParseNumber(word) * unit.PowerRank);
                title = RecordCountLine(side, unitName, kind, word, amount);
                shown = UnitFiguresShown(context.units);
            }
            side.NetLoss = CheckedInt32(static_cast<long long>(side.NetLoss) + amount);

            // After the switch, the figure goes behind the sentence's period; before it, the
            // figure goes at the terminator.
            if (!firstPhase) {
                p = Behind(FindAnyCase(html, ".", p), ".");
            }
            if (shown) {
                const std::string element =
                    " (" + ExplainedFigure(title, FormatWhole(amount) + " NP", context.Quote) + ")";
                InsertTextInPlace(html, element, p);
                // The element holds no "Assault Note", so the note moves only when it lies
                // behind.
                if (noteStart >= p) {
                    noteStart += static_cast<Pos>(element.size());
                }
            }
        }
        // The switch also comes when the next mage number already lies past the note; reading then
        // restarts at "Assault Result".
        if (firstPhase && (pastNote || FindAnyCase(html, "(#", p) > noteStart)) {
            firstPhase = false;
            terminator = " ";
            p = FindAnyCase(html, "Assault Result");
        }
    }
    // Reached only after all 101 passes.
    return p;
}

}  // namespace brannoc
