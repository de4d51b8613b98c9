#pragma once

#include <array>
#include <string>

namespace brannoc {

// One spell record of the spell files: the name (and any text before the first label), then
// the texts under "Description", "Magic Specialty", "Rank", "Type", "Cast M.p.", "Cast turn",
// "Research Cost" and "Upkeep".
using SpellRow = std::array<std::string, 9>;

// One building record of "Buildings.txt": the name, then the texts under "Description",
// "Max Population", "Build Cost" and "Upkeep Cost".
using BuildingRow = std::array<std::string, 5>;

}  // namespace brannoc
