#pragma once

#include <string>
#include <vector>

#include "model/unit_record.h"

namespace brannoc {

// Links the units a game page names to their rows on Brannoc's units page: after each name that
// links to the game's encyclopedia (the recruiting pages, the status report) and after each
// name in a battle report's "battleUnit" cell, a small link to UnitRowAddress of the unit.
// Only names of known units (singular or plural) are linked, each link's address is made from
// the unit file's name alone, and a name already linked is not linked again (a kept page played
// back). Returns whether the page changed. Never shows a box.
bool LinkUnitNames(std::string& page, const std::vector<UnitRecord>& units);

}  // namespace brannoc
