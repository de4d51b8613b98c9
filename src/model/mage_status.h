#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brannoc {

// One unit of the mage's army as the status report lists it.
struct ArmyEntry {
    std::string UnitName;  // singular once the army power total has run
    std::int32_t Count = 0;

    bool operator==(const ArmyEntry&) const = default;
};

// What is known about one mage: identity, the figures of the main menu and status report,
// and the army. A plain value: copies are deep.
struct MageStatus {
    std::string Name;
    std::int32_t Number = 0;  // the game numbers mages past 32,767
    std::int16_t Rank = 0;
    std::int32_t Power = 0;
    std::int32_t Land = 0;
    std::int32_t Items = 0;
    std::int16_t TurnsLeft = 0;
    std::int32_t TurnsUsed = 0;
    std::int16_t Allies = 0;
    float Geld = 0;
    float Mana = 0;
    float Population = 0;
    float ManaBracket = 0;
    float MaxPopulation = 0;
    std::int16_t GeldBuildings = 0;
    std::int16_t Forts = 0;
    std::int16_t Barriers = 0;
    std::int16_t SpellLevel = 0;
    std::int32_t ArmyPower = 0;
    std::vector<ArmyEntry> Army;

    bool operator==(const MageStatus&) const = default;
};

}  // namespace brannoc
