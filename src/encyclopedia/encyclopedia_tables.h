#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/spell_and_building_rows.h"
#include "platform/dialogs.h"
#include "platform/services.h"

namespace brannoc {

// What the spell and building loaders need: their table, the folder of the files, the warning
// box and the window's pending events.
template <typename Row>
struct TableLoadContext {
    std::vector<Row>& rows;
    const std::string& ProgramFolder;
    Dialogs& dialogs;
    EventPump& events;
};

// The five spell files read back, in this order.
inline constexpr std::array<const char*, 5> SpellFileNames = {
    "AscendantSpells.txt", "EradicationSpells.txt", "NetherSpells.txt", "PhantasmSpells.txt",
    "VerdantSpells.txt"};

inline constexpr const char* BuildingFileName = "Buildings.txt";

// Rebuilds Spells from the five spell files: one row per record, each text in the cell of the
// label before it. A missing or unreadable file ends the load with a warning box; rows read
// until then stay. The window handles its pending events after every item. Never throws.
void LoadSpells(const TableLoadContext<SpellRow>& load);

// Rebuilds Buildings from "Buildings.txt" the same way; a text equal to its cell's whole text
// is not added again. Never throws.
void LoadBuildings(const TableLoadContext<BuildingRow>& load);

}  // namespace brannoc
