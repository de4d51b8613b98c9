#pragma once

#include <string>

namespace brannoc {

struct ArmyContext;

// Recomputes CurrentMage.ArmyPower as the sum of count times each unit's net power. The entries
// take the singular names that the lookups resolved. A failure (a sum beyond 32 bits, an empty
// name) ends it quietly with the sum reached so far.
void ArmyPowerTotal(ArmyContext& context);

// How CurrentMage.Power divides into land, army, fortresses, spell level, items, allies, geld,
// mana, population, barriers and what is left unaccounted: twelve lines separated by CR LF, or
// by "<br />" and CR LF with htmlBreaks. "Go to Status Report first." before the first status
// report; "Data Missing-Load Status Page" when the figures overflow; after any other failure
// the lines completed before it. Without the unit files the army and unaccounted lines are
// left out. Shows nothing itself.
std::string PowerBreakdown(ArmyContext& context, bool htmlBreaks);

}  // namespace brannoc
