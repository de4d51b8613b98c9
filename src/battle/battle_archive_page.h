#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "battle/battle_export.h"

namespace brannoc {

inline constexpr const char* kBattleArchivePageName = "BattleArchive.html";

// The address of an archived report relative to the records folder: its role's folder, "/" and
// its file name with every byte but letters, digits, "-", ".", "_" and "~" written as "%XX",
// so that a "%", "#", "?" or quote of an opponent's name stays part of the name.
std::string ArchivedReportLink(const ArchivedBattle& battle);

// The archive as a page to keep in the records folder: one row per report, newest first, with
// its date and time (linking to the report), role, opponent, the mage's and the opponent's net
// loss and the mage's loss in percent, the figures those of the export. A box filters the rows
// by opponent, a list by role, and a click on a column's heading sorts by it; a small script of
// the page's own does both, and nothing is loaded from elsewhere. The battles come oldest first,
// as ReadBattleArchive reads them; names are text and the mage's name is HTML.
std::string BattleArchivePage(const std::string& mageName,
                              const std::vector<ArchivedBattle>& battles);

// The text of the page's one script, exactly as the page holds it: the window lets this script,
// and no other, run on the page.
std::string_view BattleArchiveScript();

// Reads the records folder's archive as the export does and writes "BattleArchive.html" into
// it; the number of reports on the page.
std::size_t WriteBattleArchivePage(const std::string& recordsPath, const std::string& mageName);

}  // namespace brannoc
