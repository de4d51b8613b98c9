#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/unit_record.h"

namespace brannoc {

inline constexpr const char* UnitTableFileName = "Encyc.htm";

// The general number form: the shortest text with at most 15 significant digits, a decimal
// point only for a fraction, the exponent form ("1E+16", "1.5E-05") only for very large or very
// small values. Independent of the locale.
std::string GeneralNumber(double value);

// A unit's figure per unit of a cost (net power per gold of upkeep) in the general form, or
// nothing when the cost is 0.
std::string UnitQuotient(std::int32_t figure, float divisor);

// The unit table as one HTML text: a row per unit with its index, name, net power per mana and
// per gold of upkeep, attack type and net power. A quotient whose divisor is 0 is left out.
std::string UnitTableHtml(const std::vector<UnitRecord>& units);

// Writes UnitTableHtml into "Encyc.htm" in folder, replacing any older file. A failure to
// write is ignored.
void ExportUnitTable(const std::vector<UnitRecord>& units, const std::string& folder);

}  // namespace brannoc
