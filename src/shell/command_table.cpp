/*
 * Holds the table of every window command, the one the window builds its menus and buttons from in
 * row order. Each row's action has the single shape (SessionState&, WindowEffects&). The small
 * templates adapt page names, saved-login server keys, session-only commands, zoom steps and
 * encyclopedia kinds to that shape, giving every row its own plain function pointer.
 * RunWindowCommand finds a row by exact name and runs it. It turns any exception into a critical
 * message box, so a failing command never leaves the event loop.
 */
#include "shell/command_table.h"

#include <algorithm>
#include <array>

#include "logins/saved_logins.h"
#include "shell/browser_commands.h"
#include "shell/contexts.h"
#include "shell/diagnostics.h"
#include "shell/encyclopedia_commands.h"
#include "shell/mage_page_bindings.h"
#include "shell/page_checks_view.h"
#include "shell/record_exports.h"
#include "shell/session_state.h"
#include "shell/window_commands.h"
#include "text/failure.h"

namespace brannoc {

namespace {

using Place = CommandPlace;
using Window = WindowEffects;

// The menu item name is a template argument, so each row gets a distinct function. A pointer
// template argument must name an object with linkage, which is why the names below are separate
// constexpr arrays rather than literals.
template <const char* menuItem>
void GoTo(SessionState& session, Window&) {
    GoToPage(session, menuItem);
}

// The save and forget commands say in the status line what became of the login.
template <const char* key>
void Save(SessionState& session, Window&) {
    const SavedLoginServer& server = *FindSavedLoginServer(key);
    // The status line uses the name read back from the store after saving. It therefore shows what
    // is stored now, and a refused or failed save reports NotSaved.
    const bool saved = SaveLogin(LoginStoresOf(session), session.platform.dialogs, server);
    session.platform.window.SetStatus(
        LoginStatusLine(server, ReadSavedName(LoginStoresOf(session), server),
                        saved ? LoginFate::Saved : LoginFate::NotSaved));
}

template <const char* key>
void Forget(SessionState& session, Window&) {
    const SavedLoginServer& server = *FindSavedLoginServer(key);
    // The name is read before forgetting, while the store still holds it for the status line. The
    // status is set only when ForgetSavedLogin reports that the login was removed.
    const std::string name = ReadSavedName(LoginStoresOf(session), server);
    if (ForgetSavedLogin(LoginStoresOf(session), session.platform.dialogs, server)) {
        session.platform.window.SetStatus(LoginStatusLine(server, name, LoginFate::Forgotten));
    }
}

// Adapts a command that takes only the session to the row's function type; the window argument is
// unused.
template <void (*command)(SessionState&)>
void Run(SessionState& session, Window&) {
    command(session);
}

// The kGo names are the menu item names GoToPage is given. kApp, kBlitz and kGuild are the keys
// that FindSavedLoginServer looks up for the save and forget rows.
constexpr char kGoMain[] = "mnuGoMain";
constexpr char kGoStatus[] = "mnuGoStatus";
constexpr char kGoCast[] = "mnuGoCast";
constexpr char kGoBuild[] = "mnuGoBuild";
constexpr char kGoDisband[] = "mnuGoDisband";
constexpr char kGoTop30[] = "mnuGoTop30";
constexpr char kGoMP[] = "mnuGoMP";
constexpr char kGoItem[] = "mnuGoItem";
constexpr char kApp[] = "app";
constexpr char kBlitz[] = "blitz";
constexpr char kGuild[] = "guild";

// Login goes to the session's start page address itself, not to a menu item's page as the GoTo
// rows do.
void GoToStartPage(SessionState& session, Window&) {
    session.platform.browser.Navigate(session.StartPageAddress());
}

// The step count is fixed per row: 1 zooms in, -1 zooms out and 0 returns to actual size.
template <int steps>
void Zoom(SessionState&, Window& window) {
    window.Zoom(steps);
}

template <EncyclopediaKind kind>
void ShowEncyclopedia(SessionState& session, Window&) {
    ShowEncyclopediaPage(session, kind);
}

// Serves as the enabled predicate of the encyclopedia rows, so each item is disabled until the
// files of its own kind are there.
template <EncyclopediaKind kind>
bool EncyclopediaThere(const SessionState& session) {
    return EncyclopediaFilesThere(session, kind);
}

using K = EncyclopediaKind;

void SavePageChecksReport(SessionState& session, Window&) {
    SavePageChecksReportCommand(session);
}

void ShowDebugString(SessionState& session, Window& window) {
    ShowPageInDebugWindow(session, window);
}

// std::to_array deduces the row count, so rows can be added or removed without a count to update.
// Rows with a null action are separators or items without an action, such as Get All, which
// RunWindowCommand declines to run. Only the three record rows set needsMage. Back and Forward
// appear twice, as button and menu item, under different names.
const std::array kCommands = std::to_array<WindowCommand>({
    {"cmdBack", Place::Button, "Back", "", false, Run<GoBackInHistory>},
    {"cmdForward", Place::Button, "Forward", "", false, Run<GoForwardInHistory>},
    {"Command1", Place::Button, "Battle Reports", "", false, Run<OpenBattleReports>},
    {"cmdHistory", Place::Button, "History", "", false, Run<ShowHistoryCommand>},

    {"mnuLogin", Place::Navigate, "Login", "Ctrl+Q", false, GoToStartPage},
    {"mnuSep1", Place::Navigate, "-", "", false, nullptr},
    {"mnuEveryPage", Place::Navigate, "Play from EveryPage (debug only)", "", false,
     Run<TogglePagePlayback>},
    {"mnuDebugString", Place::Navigate, "DebugString Viewable", "", false, ShowDebugString},
    {"mnuDebugSave", Place::Navigate, "Save Viewable (debug.htm)", "", false,
     Run<SavePageToDebugFile>},
    {"mnuCustom", Place::Navigate, "Custom", "Ctrl+G", false, AskCustomAddress},
    {"mnuSep2", Place::Navigate, "-", "", false, nullptr},
    {"mnuGoMain", Place::Navigate, "Main Menu", "F1", false, GoTo<kGoMain>},
    {"mnuGoStatus", Place::Navigate, "Status Report", "F2", false, GoTo<kGoStatus>},
    {"mnuGoCast", Place::Navigate, "Cast Spell", "Ctrl+E", false, GoTo<kGoCast>},
    {"mnuGoBuild", Place::Navigate, "Build", "Ctrl+B", false, GoTo<kGoBuild>},
    {"mnuGoDisband", Place::Navigate, "Disband", "Ctrl+D", false, GoTo<kGoDisband>},
    {"mnuGoTop30", Place::Navigate, "Top30 Targets", "Ctrl+W", false, GoTo<kGoTop30>},
    {"mnuGoMP", Place::Navigate, "M.P. Charge", "Ctrl+R", false, GoTo<kGoMP>},
    {"mnuGoItem", Place::Navigate, "Use Item", "Ctrl+T", false, GoTo<kGoItem>},
    {"mnuGoVarnex", Place::Navigate, "Varnex (new window)", "F4", false, Run<OpenCompanionSite>},
    {"mnuSep3", Place::Navigate, "-", "", false, nullptr},
    {"mnuExportBattles", Place::Navigate, "Export Battle Archive", "", true,
     Run<ExportBattlesCommand>},
    {"mnuHistoryChart", Place::Navigate, "History Chart", "", true, Run<HistoryChartCommand>},
    {"mnuBattleArchive", Place::Navigate, "Battle Archive", "", true, Run<BattleArchiveCommand>},
    {"mnuSepEncyclopedia", Place::Navigate, "-", "", false, nullptr},
    {"mnuEncUnits", Place::Navigate, "Encyclopedia: Units", "", false, ShowEncyclopedia<K::Units>,
     EncyclopediaThere<K::Units>},
    {"mnuEncSpells", Place::Navigate, "Encyclopedia: Spells", "", false,
     ShowEncyclopedia<K::Spells>, EncyclopediaThere<K::Spells>},
    {"mnuEncBuildings", Place::Navigate, "Encyclopedia: Buildings", "", false,
     ShowEncyclopedia<K::Buildings>, EncyclopediaThere<K::Buildings>},
    {"mnuEncItems", Place::Navigate, "Encyclopedia: Items", "", false, ShowEncyclopedia<K::Items>,
     EncyclopediaThere<K::Items>},
    {"mnuEncHeroes", Place::Navigate, "Encyclopedia: Heroes", "", false,
     ShowEncyclopedia<K::Heroes>, EncyclopediaThere<K::Heroes>},
    {"mnuSepChecks", Place::Navigate, "-", "", false, nullptr},
    {"mnuPageChecks", Place::Navigate, "Page Checks", "", false, Run<PageChecksCommand>},
    {"mnuPageChecksReport", Place::Navigate, "Save Page Checks Report", "", false,
     SavePageChecksReport},

    {"mnuGetAll", Place::Encyclopedia, "Get All", "", false, nullptr},
    {"mnuGetUnits", Place::Encyclopedia, "Get Units", "", false, Run<GetUnits>},
    {"mnuGetSpells", Place::Encyclopedia, "Get Spells", "", false, Run<GetSpells>},
    {"mnuGetItems", Place::Encyclopedia, "Get Items", "", false, Run<GetItems>},
    {"mnuGetHeros", Place::Encyclopedia, "Get Heros", "", false, Run<GetHeros>},
    {"mnuGetBuildings", Place::Encyclopedia, "Get Buildings", "", false, Run<GetBuildings>},

    {"mnuSaveApp", Place::Options, "Apprentice - Save Name/Password", "", false, Save<kApp>},
    {"mnuSaveBlitz", Place::Options, "Blitz - Save Name/Password", "", false, Save<kBlitz>},
    {"mnuSaveGuild", Place::Options, "Guild - Save Name/Password", "", false, Save<kGuild>},
    {"mnuSep4", Place::Options, "-", "", false, nullptr},
    {"mnuForgetApp", Place::Options, "Apprentice - Forget Saved Login", "", false, Forget<kApp>},
    {"mnuForgetBlitz", Place::Options, "Blitz - Forget Saved Login", "", false, Forget<kBlitz>},
    {"mnuForgetGuild", Place::Options, "Guild - Forget Saved Login", "", false, Forget<kGuild>},
    {"mnuSep5", Place::Options, "-", "", false, nullptr},
    {"mnuSettings", Place::Options, "Settings...", "Ctrl+,", false, EditProgramSettings},

    {"mnuBack", Place::View, "Back", "Alt+Left", false, Run<GoBackInHistory>},
    {"mnuForward", Place::View, "Forward", "Alt+Right", false, Run<GoForwardInHistory>},
    {"mnuReload", Place::View, "Reload", "F5", false, Run<ReloadPage>},
    {"mnuStop", Place::View, "Stop", "Esc", false, Run<StopLoading>},
    {"mnuSep6", Place::View, "-", "", false, nullptr},
    {"mnuFind", Place::View, "Find in Page...", "Ctrl+F", false, FindInPage},
    {"mnuFindNext", Place::View, "Find Next", "F3", false, FindNext},
    {"mnuFindPrevious", Place::View, "Find Previous", "Shift+F3", false, FindPrevious},
    {"mnuSep7", Place::View, "-", "", false, nullptr},
    {"mnuCopyAddress", Place::View, "Copy Address", "", false, Run<CopyAddress>},
    {"mnuPageSource", Place::View, "Page Source", "Ctrl+U", false, ShowPageSource},
    {"mnuSavePage", Place::View, "Save Page", "Ctrl+S", false, SavePage},
    {"mnuSep8", Place::View, "-", "", false, nullptr},
    {"mnuZoomIn", Place::View, "Zoom In", "Ctrl++", false, Zoom<1>},
    {"mnuZoomOut", Place::View, "Zoom Out", "Ctrl+-", false, Zoom<-1>},
    {"mnuActualSize", Place::View, "Actual Size", "Ctrl+0", false, Zoom<0>},

    {"mnuKeys", Place::MenuBar, "Keys", "", false, ShowKeys},
    {"mnuAbout", Place::MenuBar, "About", "", false, ShowAbout},
});

}  // namespace

// The span views the static table, so it stays valid for the whole run.
std::span<const WindowCommand> WindowCommands() {
    return kCommands;
}

// A row without a predicate is always enabled. needsMage is not checked here and is left to the
// caller.
bool WindowCommandEnabled(const WindowCommand& command, const SessionState& session) {
    return command.enabled == nullptr || command.enabled(session);
}

const WindowCommand* FindWindowCommand(std::string_view name) {
    // Searches linearly, comparing each row's name member exactly, and the first match wins. The
    // returned pointer points into the static table, not into a copy.
    const auto found = std::ranges::find(kCommands, name, &WindowCommand::name);
    return found == kCommands.end() ? nullptr : &*found;
}

bool RunWindowCommand(SessionState& session, WindowEffects& window, std::string_view command) {
    const WindowCommand* const found = FindWindowCommand(command);
    // An unknown name, a separator or an item without an action returns false without running
    // anything. True means the action ran, even if it then failed.
    if (found == nullptr || found->run == nullptr) {
        return false;
    }
    // A command is started by the user from the window's event loop, which has nobody to pass
    // a failure on to: it is shown, and the window carries on.
    try {
        found->run(session, window);
    } catch (...) {
        // Describes the exception the catch-all caught. Its number becomes the title of the box
        // and its description the text.
        const FailureInfo failure = DescribeCurrentException();
        session.platform.dialogs.MessageBox(failure.description, std::to_string(failure.number),
                                            MessageButtons::Ok, MessageIcon::Critical);
    }
    return true;
}

}  // namespace brannoc
