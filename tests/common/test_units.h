#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "model/unit_record.h"

namespace brannoc::testing {

// A unit database of units of these names and net powers, in this order.
std::vector<UnitRecord> UnitsOf(
    std::initializer_list<std::pair<const char*, std::int32_t>> namesAndPowers);

// Copies the demo game's unit files ("*Unit.txt" of demo/data) into a data folder ending with
// "/", as a demo run of the program starts with them.
void CopyDemoUnitFiles(const std::string& dataFolder);

}  // namespace brannoc::testing
