#pragma once

#include "battle/battle_context.h"
#include "battle/battle_side.h"
#include "text/text_search.h"

namespace brannoc {

// Writes each ally detachment's net power behind its sentence (not without the unit files) and
// marks the matching stack of each side as an ally stack. Returns the position behind the last
// ally line and its insertion, 0 without ally lines. A report without "Engage</span>" fails.
Pos AnnotateAllies(const BattleContext& context, std::string& html, BattleSides& sides);

// Writes the net power of each loss line as an explained figure (a unit's only with the unit
// files), records slain, resurrected
// and created units in their stacks and totals each side's NetLoss. Starts behind the ally
// lines (or at "Assault Note" without them), goes on from "Assault Result", and looks at no
// more than 101 mage numbers. Returns where the summary is to be placed from.
Pos AnnotateLosses(const BattleContext& context, std::string& html, BattleSides& sides,
                   Pos behindAllies);

}  // namespace brannoc
