#pragma once

#include <string_view>

namespace brannoc {

struct SessionState;

// "Export Battle Archive": the current mage's archived reports as "Battles.csv" in its records
// folder; a message box tells how many and where, and the folder opens in the file manager.
void ExportBattlesCommand(SessionState& session);

// "Battle Archive": the current mage's archived reports as "BattleArchive.html" in its records
// folder, shown in the browser.
void BattleArchiveCommand(SessionState& session);

// "History Chart": the current mage's history as "HistoryChart.html", shown in the browser.
void HistoryChartCommand(SessionState& session);

// Whether the two items can be used: only while a mage is known.
bool RecordExportsEnabled(const SessionState& session);

}  // namespace brannoc
