#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "model/unit_record.h"

namespace brannoc::testing {

// A unit database of units of these names and net powers, in this order.
std::vector<UnitRecord> UnitsOf(
    std::initializer_list<std::pair<const char*, std::int32_t>> namesAndPowers);

}  // namespace brannoc::testing
