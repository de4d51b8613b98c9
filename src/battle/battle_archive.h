#pragma once

#include <cstdint>
#include <string>

#include "battle/battle_context.h"
#include "battle/battle_side.h"
#include "files/record_keeper.h"
#include "platform/services.h"

namespace brannoc {

// The catalog of the defences already archived, in the records folder.
inline constexpr const char* kBattleCatalogName = "BCatalog.txt";

// Stores the report in "Offense" when it is shown right after the current mage's attack
// (battle 0), and in "Defense" the first time a stored attack on the current mage is viewed,
// noting its number in the catalog after the file and then telling context.DefenceArchived.
// Both are written through context.records, which keeps them while the folder can't be
// written. The report is a new file, never written over another: a second report under one
// name (one opponent, one second) gets the name numbered " (2)", and so on; an attack's report
// that completes again with the same text is the report already stored. Anything else, and
// anything before a mage is known, stores nothing. Never fails.
void ArchiveBattleReport(const BattleContext& context, const std::string& html, std::int32_t battle,
                         const BattleSides& sides);

// "yyyy-mm-dd_hh-mm-ss - " + the opponent's name + ".htm", the name encoded and, when too
// long for a file name, shortened as the records folders encode and shorten mage names, so
// that the file stays in its folder and can be written. A number past 1 goes before ".htm" as
// " (2)": the name of a second report of the opponent in the same second, the name shortened
// to leave it room.
std::string BattleArchiveFileName(const LocalDateTime& moment, const std::string& opponent,
                                  int number = 1);

// Whether the catalog holds the battle as an entry of its own: a line that, without its
// blanks, is the number. A catalog that can't be read holds nothing; the lines the keeper
// still keeps for it count as written.
bool BattleCatalogContains(const std::string& recordsPath, std::int32_t battle,
                           const RecordKeeper& keeper);

// Appends the battle's line to the catalog through the keeper, which keeps it while the
// catalog can't be written. Throws only when memory runs out.
RecordFate BattleCatalogAdd(RecordKeeper& keeper, const std::string& recordsPath,
                            std::int32_t battle);

}  // namespace brannoc
