/*
 * Runs the encyclopedia's download, page and table commands over the session. Each Get command
 * goes through RunDownload, which refuses a second download while one runs. Only on a true result
 * does a Get command reload the table its files feed; Items and Heros have nothing to reload.
 * Pages are written through an EncyclopediaPageContext built from the session's program folder,
 * dialogs and events.
 */
#include "shell/encyclopedia_commands.h"

#include <array>
#include <utility>

#include "encyclopedia/download_section.h"
#include "encyclopedia/encyclopedia_tables.h"
#include "encyclopedia/unit_database.h"
#include "encyclopedia/unit_table_export.h"
#include "shell/contexts.h"
#include "shell/session_state.h"
#include "shell/unit_files.h"

namespace brannoc {

namespace {

// Runs one section download at a time: the window's events run between pages, and a second
// command started from them would write the same files meanwhile. It is not started.
bool RunDownload(SessionState& session, const SectionSettings& settings) {
    if (session.encyclopediaDownloadRunning) {
        return false;
    }
    // The guard sets the flag when it is built and clears it in its destructor, so the flag drops
    // back to false even when DownloadSection throws. Copying is deleted so that no second guard
    // can clear the flag early.
    struct Running {
        bool& flag;
        explicit Running(bool& f) : flag(f) { flag = true; }
        ~Running() { flag = false; }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;
    } running(session.encyclopediaDownloadRunning);
    return DownloadSection(EncyclopediaContextOf(session), settings);
}

}  // namespace

EncyclopediaPageContext PageContextOf(SessionState& session) {
    return {session.ProgramFolder, session.platform.dialogs, session.platform.events};
}

void GetUnits(SessionState& session) {
    if (RunDownload(session, UnitSection())) {
        LoadUnits(UnitLoadContextOf(session));
        TellUnitFiles(session);
        // The game's pages link to the units page: it follows the new files.
        if (EncyclopediaPageWritten(EncyclopediaKind::Units, session.ProgramFolder)) {
            // Only a units page that was already written is rewritten; a page never written stays
            // unwritten here.
            WriteEncyclopediaPage(PageContextOf(session), EncyclopediaKind::Units);
        }
    }
}

void GetSpells(SessionState& session) {
    if (RunDownload(session, SpellSection())) {
        LoadSpells({session.Spells, session.ProgramFolder, session.platform.dialogs,
                    session.platform.events});
    }
}

void GetBuildings(SessionState& session) {
    if (RunDownload(session, BuildingSection())) {
        LoadBuildings({session.Buildings, session.ProgramFolder, session.platform.dialogs,
                       session.platform.events});
    }
}

void GetItems(SessionState& session) {
    RunDownload(session, ItemSection());
}

void GetHeros(SessionState& session) {
    RunDownload(session, HeroSection());
}

void ShowEncyclopediaPage(SessionState& session, EncyclopediaKind kind) {
    WriteEncyclopediaPage(PageContextOf(session), kind);
    // The page is shown from the program folder under the kind's page name, right after it has
    // been written afresh.
    session.platform.browser.Navigate(session.ProgramFolder + EncyclopediaPageOf(kind).pageName);
}

bool EncyclopediaFilesThere(const SessionState& session, EncyclopediaKind kind) {
    return EncyclopediaFilesPresent(kind, session.ProgramFolder);
}

void OutputEncyclopediaTable(SessionState& session) {
    ExportUnitTable(session.Units, session.ProgramFolder);
}

}  // namespace brannoc
