#pragma once

#include <string>
#include <vector>

#include "encyclopedia/encyclopedia_page.h"
#include "encyclopedia/entry_files.h"
#include "model/spell_and_building_rows.h"
#include "model/unit_record.h"

namespace brannoc {

// The prefix of a unit row's id: "u-" and the name as EntryAnchor writes it.
inline constexpr const char* kUnitAnchorPrefix = "u";

// The tables of the pages, from what the loaders read. Texts are shown as the game's page
// showed them: an entity the download kept is read as its character, once.

// A row per unit with its figures, and those Brannoc draws from them: net power per geld of
// recruiting and per geld of upkeep, attack and hit points per geld of recruiting (left out
// where the cost is 0). Rows may be compared; the first row of each name has its id.
EncyclopediaTable UnitsTable(const std::vector<UnitRecord>& units);

// A row per spell and per building, a column per label of their files.
EncyclopediaTable SpellsTable(const std::vector<SpellRow>& spells);
EncyclopediaTable BuildingsTable(const std::vector<BuildingRow>& buildings);

// A row per item or hero: its name, its group, and a column per label (a text ending in ":")
// that any record holds, in the order first met; the texts after no label go to "Description".
EncyclopediaTable EntriesTable(const std::string& kind, const std::vector<EntryRecord>& records);

}  // namespace brannoc
