#pragma once

#include <cstdint>
#include <string>

#include "battle/battle_context.h"
#include "battle/battle_side.h"
#include "text/text_search.h"

namespace brannoc {

// "Name (#number)".
std::string MageLabel(const BattleSide& side);

// The side's own army power: count times net power over its stacks, ally stacks left out.
// Never fails: whatever goes wrong ends the sum where it stands.
std::int64_t SideArmyPower(const BattleContext& context, BattleSide& side);

// One line per side with its net power lost, and for the current mage's side that loss as a
// share of its army power, inserted before the first image at or after p. Without the unit
// files, nothing.
void InsertBattleSummary(const BattleContext& context, std::string& html, BattleSides& sides,
                         Pos p);

}  // namespace brannoc
