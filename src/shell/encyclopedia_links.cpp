/*
 * Decides whether a loaded page gets unit links and applies them. The feature switch, the page key
 * and the state of the unit data must all allow it. The names are then linked in a copy of the
 * page text, and the copy replaces the page only when linking changed something and the units page
 * exists or could be written.
 */
#include "shell/encyclopedia_links.h"

#include <array>
#include <string_view>
#include <utility>

#include "encyclopedia/encyclopedia_pages.h"
#include "pages/unit_links.h"
#include "shell/loaded_page.h"
#include "shell/session_state.h"

namespace brannoc {

namespace {

// The pages that name units: the recruiting pages, the status report and the battle reports.
bool NamesUnits(const std::string& pageKey) {
    constexpr std::array<std::string_view, 6> kExact = {"/swords.cgi",  "/spawning.cgi",
                                                        "/report.cgi",  "/siege.cgi",
                                                        "/regular.cgi", "/pillage.cgi"};
    for (const std::string_view key : kExact) {
        if (pageKey == key) {
            return true;
        }
    }
    return pageKey.starts_with("/viewbattle.cgi");
}

// Missing unit files count as not read, and so does a unit table holding nothing but one default
// record.
bool UnitsRead(const SessionState& session) {
    return !session.unitFiles.filesMissing &&
           !(session.Units.size() == 1 && session.Units.front() == UnitRecord{});
}

// The units page, written when missing; false when it can't be: links would lead nowhere.
bool UnitsPageThere(SessionState& session) {
    const std::string& folder = session.ProgramFolder;
    if (EncyclopediaPageWritten(EncyclopediaKind::Units, folder)) {
        return true;
    }
    try {
        WriteEncyclopediaPage({folder, session.platform.dialogs, session.platform.events},
                              EncyclopediaKind::Units);
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

bool LinkUnitsOnPage(SessionState& session, LoadedPage& page) {
    if (!session.settings.features.UnitLinks || !NamesUnits(page.pageKey) || !UnitsRead(session)) {
        return false;
    }
    // Working on a copy leaves page.text untouched when linking finds nothing or the units page
    // can't be written.
    std::string linked = page.text;
    if (!LinkUnitNames(linked, session.Units) || !UnitsPageThere(session)) {
        return false;
    }
    page.text = std::move(linked);
    return true;
}

}  // namespace brannoc
