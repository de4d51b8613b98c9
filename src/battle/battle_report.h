#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "battle/battle_context.h"
#include "battle/battle_side.h"

namespace brannoc {

// Reads both sides of a battle report with the percentages of the units' base values, writes
// the net power of allies and losses and the loss summary into html, and archives the report
// when it concerns the current mage and context.archive is set. battle is 0 for the report
// shown right after an attack, else the stored battle's number. Returns html, changed (a large
// report is not copied once more for the caller); a report without "Invader " comes back
// unchanged. Any failure ends the analysis and passes on; nothing is archived then.
std::string& AnalyzeBattleReport(const BattleContext& context, std::string& html,
                                 std::int32_t battle);

// Reads the side's mage and army table and writes each row's percentages into html. false
// when the side's header is missing; only the invader may lack it, a missing defender fails.
bool ReadBattleSide(const BattleContext& context, std::string& html, BattleSides& sides,
                    std::size_t index);

}  // namespace brannoc
