/*
 * Runs three menu commands on the current mage's records folder. Each command first calls
 * TellWhenNoMage, which shows a message box and returns true when RecordExportsEnabled is false,
 * so no command goes on while the name or RecordsPath is empty.
 */
#include "shell/record_exports.h"

#include <string>

#include "battle/battle_archive_page.h"
#include "battle/battle_export.h"
#include "pages/history_chart.h"
#include "shell/contexts.h"
#include "shell/session_state.h"

namespace brannoc {

namespace {

// The menu items are disabled without a mage; a command run by name still finds out.
bool TellWhenNoMage(SessionState& session) {
    // With a mage known nothing is shown and the command goes on.
    if (RecordExportsEnabled(session)) {
        return false;
    }
    session.platform.dialogs.MessageBox("No mage is known yet: open the game's main menu first.",
                                        kProgramTitle, MessageButtons::Ok,
                                        MessageIcon::Information);
    return true;
}

}  // namespace

bool RecordExportsEnabled(const SessionState& session) {
    // Both are needed: every command uses RecordsPath as the prefix of the file it writes or
    // opens.
    return !session.CurrentMage.Name.empty() && !session.RecordsPath.empty();
}

void ExportBattlesCommand(SessionState& session) {
    if (TellWhenNoMage(session)) {
        return;
    }
    // The count picks the wording: 1 gives "1 battle report", while 0 or 2 give "battle reports".
    const std::size_t count = ExportBattleArchive(session.RecordsPath);
    session.platform.dialogs.MessageBox(
        std::to_string(count) + (count == 1 ? " battle report" : " battle reports") +
            " written to " + session.RecordsPath + kBattleExportFileName,
        kProgramTitle, MessageButtons::Ok, MessageIcon::Information);
    session.platform.shell.OpenFolder(session.RecordsPath);
}

void BattleArchiveCommand(SessionState& session) {
    if (TellWhenNoMage(session)) {
        return;
    }
    WriteBattleArchivePage(session.RecordsPath, session.CurrentMage.Name);
    // The page is written first so that the browser opens the copy just made for this mage.
    session.platform.browser.Navigate(session.RecordsPath + kBattleArchivePageName);
}

void HistoryChartCommand(SessionState& session) {
    if (TellWhenNoMage(session)) {
        return;
    }
    HistoryChartContext context = HistoryChartContextOf(session);
    ShowHistoryChart(context);
}

}  // namespace brannoc
