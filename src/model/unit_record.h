/*
 * Plain value types for one unit's encyclopedia figures. A UnitRecord nests two UnitCosts, one for
 * recruiting and one for upkeep, and one UnitAbilities made of three text fields, a recruit speed
 * and a set of yes-or-no flags. Each type defaults its comparison, so two records are equal only
 * when every field, nested ones included, is equal; the floats compare exactly.
 */
#pragma once

#include <cstdint>
#include <string>

namespace brannoc {

struct UnitCosts {
    float Gold = 0;
    float Mana = 0;
    float Population = 0;

    bool operator==(const UnitCosts&) const = default;
};

struct UnitAbilities {
    std::string AttDefAgainst;
    std::string WeaknessToAttackType;
    std::string Bursting;
    std::int16_t RecruitSpeed = 0;
    bool AdditionalStrike = false;
    bool Beauty = false;
    bool Charm = false;
    bool Clumsiness = false;
    bool Endurance = false;
    bool Fear = false;
    bool Flying = false;
    bool Healing = false;
    bool LargeShield = false;
    bool Marksmanship = false;
    bool Magic = false;
    bool Paralyze = false;
    bool Pike = false;
    bool Psychic = false;
    bool Ranged = false;
    bool Regeneration = false;
    bool Scales = false;
    bool Siege = false;
    bool StealLife = false;
    bool Swift = false;

    bool operator==(const UnitAbilities&) const = default;
};

// One unit's encyclopedia figures.
struct UnitRecord {
    std::string Name;
    std::string Subtitle;
    std::string MagicSpeciality;
    std::string Race;
    std::int32_t PowerRank = 0;
    std::int32_t AttackPower = 0;
    std::string AttackType;
    std::int16_t AttackInitiative = 0;
    std::int32_t CounterAttack = 0;
    std::int32_t ExtraAttackPower = 0;
    std::string ExtraAttackType;
    std::int16_t ExtraAttackInitiative = 0;
    std::int32_t Hitpoints = 0;
    UnitCosts RecruitCosts;
    UnitCosts UpkeepCosts;
    UnitAbilities Abilities;

    // Compares memberwise in declaration order, using the nested types' own operators.
    bool operator==(const UnitRecord&) const = default;
};

}  // namespace brannoc
