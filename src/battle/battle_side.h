#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/mage_status.h"

namespace brannoc {

// One row of a battle report's army table: one stack of units.
struct BattleStack {
    std::string Name;  // singular once the unit has been looked up
    std::int32_t Count = 0;
    std::int32_t Attack = 0;
    std::int32_t CounterAttack = 0;
    std::int32_t HitPoints = 0;
    std::int32_t Slain = 0;
    std::int32_t Resurrected = 0;
    std::int32_t Created = 0;
    bool IsAlly = false;  // sent by an ally: not part of the side's own army power

    bool operator==(const BattleStack&) const = default;
};

// One side of a battle report. Only Mage.Name and Mage.Number come from the report, unless the
// side is the current mage, whose whole record it then carries.
struct BattleSide {
    MageStatus Mage;
    std::vector<BattleStack> Stacks;
    std::int32_t NetLoss = 0;
};

// Index 0 is the invader, index 1 the defender.
using BattleSides = std::array<BattleSide, 2>;
inline constexpr std::size_t kInvader = 0;
inline constexpr std::size_t kDefender = 1;

}  // namespace brannoc
