#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "model/unit_record.h"
#include "platform/dialogs.h"
#include "platform/services.h"

namespace brannoc {

// What the unit lookups have met while the program runs. Without the unit files every unit is
// unknown: no box names one, and the figures drawn from units are left out of the pages (the
// window's bar tells the player once). With them, an unknown name is named in a box once a run.
struct UnitFilesState {
    // The last load found a unit file missing.
    bool filesMissing = false;
    // The unknown names already named in a box (singular forms).
    std::set<std::string> unknownNames;
};

// What a unit lookup needs: the unit database and the box that names an unknown unit.
struct UnitTable {
    const std::vector<UnitRecord>& Units;
    Dialogs& dialogs;
    // Null: every lookup of an unknown name asks, and every figure is shown.
    UnitFilesState* state = nullptr;
};

// Whether the pages show the figures drawn from units: not while the unit files are missing.
inline bool UnitFiguresShown(const UnitTable& table) {
    return table.state == nullptr || !table.state->filesMissing;
}

// What the unit loader needs: the database it rebuilds, the folder of the unit files, the
// warning box and the window's pending events.
struct UnitLoadContext {
    std::vector<UnitRecord>& Units;
    const std::string& ProgramFolder;
    Dialogs& dialogs;
    EventPump& events;
    // Whether a missing or unreadable file's box asks to download the unit files now.
    bool offerDownload = false;
    // Whether a missing file is told in a box; without, the window's bar tells it.
    bool tellMissing = true;
    // Told whether the load found a unit file missing.
    UnitFilesState* state = nullptr;
};

// The six unit files, read in this order from the program's folder.
inline constexpr std::array<const char*, 6> UnitFileNames = {
    "AscendantUnit.txt", "EradicationUnit.txt", "NetherUnit.txt",
    "PhantasmUnit.txt",  "PlainUnit.txt",       "VerdantUnit.txt"};

// The name of the empty record that a lookup gives for a name it does not know.
inline constexpr const char* UnitNotFoundName = "Name given returned no unit (UnitByName)";

// Rebuilds Units from the six unit files. The window handles its pending events after
// every label and value, so other handlers may look units up meanwhile; they see the records
// read so far. A missing or unreadable file ends the load with a warning box (a missing one
// only with tellMissing); records read until then stay; the box of an unreadable file names it.
// With offerDownload, the box also asks whether to download the unit files now, and the result
// is whether the user said Yes. Never throws.
bool LoadUnits(const UnitLoadContext& load);

// The unit of that singular or plural name. name becomes the singular form that was looked
// up. An unknown name shows a " not found." box (with a state: once a run, and none while the
// unit files are missing) and gives an empty record named UnitNotFoundName. An empty name fails
// with an invalid argument before any search. name is not touched once the box is shown, so it
// may be an element of a list that a handler run from the box replaces.
UnitRecord UnitByName(const UnitTable& table, std::string& name);

// UnitByName(table, name).PowerRank, without copying the record: the unknown name's box, and
// 0 for it.
std::int32_t UnitPowerRankByName(const UnitTable& table, std::string& name);

// The singular of a unit name as the game writes its plurals.
std::string SingularUnitName(const std::string& name);

// "100 Gold     5 M.P.     1 Population" and its shorter forms.
UnitCosts ParseUnitCosts(std::string_view text);

// The abilities item of a unit: keywords separated by runs of five blanks.
UnitAbilities ParseUnitAbilities(std::string_view text);

}  // namespace brannoc
