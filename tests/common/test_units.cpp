#include "common/test_units.h"

namespace brannoc::testing {

std::vector<UnitRecord> UnitsOf(
    std::initializer_list<std::pair<const char*, std::int32_t>> namesAndPowers) {
    std::vector<UnitRecord> units;
    units.reserve(namesAndPowers.size());
    for (const auto& [name, power] : namesAndPowers) {
        UnitRecord unit;
        unit.Name = name;
        unit.PowerRank = power;
        units.push_back(unit);
    }
    return units;
}

}  // namespace brannoc::testing
