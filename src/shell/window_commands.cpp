/*
 * Carries out the main window's menu commands, each a short call into the platform services or the
 * window. Game pages are reached by joining CgiBaseUrl with a script from a fixed table, so they
 * follow whichever server base address is current. The custom address box feeds its answer to
 * RunCustomAnswer, whose keywords can open the box again with another default.
 */
#include "shell/window_commands.h"

#include <algorithm>
#include <array>
#include <utility>

#include "brannoc/version.h"
#include "shell/encyclopedia_commands.h"
#include "shell/mage_page_bindings.h"
#include "shell/notifications.h"
#include "shell/program_settings.h"
#include "shell/session_state.h"
#include "text/failure.h"

namespace brannoc {

namespace {

// Menu item to script path, relative to CgiBaseUrl; the search is exact and linear, and the first
// match wins.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kGoToScripts = {{
    {"mnuGoMain", "mainmenu.cgi"},
    {"mnuGoStatus", "report.cgi"},
    {"mnuGoCast", "usemagic.cgi"},
    {"mnuGoBuild", "build.cgi"},
    {"mnuGoDisband", "disband.cgi"},
    {"mnuGoTop30", "rank.cgi?mode=target30"},
    {"mnuGoMP", "mana.cgi"},
    {"mnuGoItem", "useitem.cgi"},
}};

constexpr const char* kCustomPrompt = "Address:";
constexpr const char* kCustomTitle = "Custom Address:";

// The answer goes through RunCustomAnswer, so the box and its keywords can call each other in
// turn.
void AskCustomAddressWithDefault(SessionState& session, WindowEffects& window,
                                 const std::string& defaultAnswer) {
    const std::string answer =
        session.platform.dialogs.InputBox(kCustomPrompt, kCustomTitle, defaultAnswer);
    RunCustomAnswer(session, window, answer);
}

}  // namespace

// Returns the script as its own string, or nullopt for an item not in the table.
std::optional<std::string> GoToScript(std::string_view menuItem) {
    for (const auto& [item, script] : kGoToScripts) {
        if (item == menuItem) {
            return std::string(script);
        }
    }
    return std::nullopt;
}

// A menu item not in the table navigates nowhere.
void GoToPage(SessionState& session, std::string_view menuItem) {
    if (const auto script = GoToScript(menuItem)) {
        session.platform.browser.Navigate(session.CgiBaseUrl + *script);
    }
}

void AskCustomAddress(SessionState& session, WindowEffects& window) {
    AskCustomAddressWithDefault(session, window, session.CgiBaseUrl);
}

// Keywords are checked before navigation, so a typed "window" or "apppath" never goes to the
// browser, and an empty answer does nothing. "apppath" and "everypage" reopen the box prefilled
// with a records folder, and that answer comes back here.
void RunCustomAnswer(SessionState& session, WindowEffects& window, const std::string& answer) {
    if (answer == "activate") {
        window.ShowEncyclopediaMenu();
    } else if (answer == "window") {
        session.platform.dialogs.MessageBox(std::to_string(window.OuterWidthTwips()) + " x " +
                                            std::to_string(window.OuterHeightTwips()));
    } else if (answer == "outputencyc") {
        OutputEncyclopediaTable(session);
    } else if (answer == "testhero") {
        TestHeroCommand(session);
    } else if (answer == "apppath") {
        AskCustomAddressWithDefault(session, window, session.RecordsPath);
    } else if (answer == "everypage") {
        AskCustomAddressWithDefault(session, window, session.RecordsPath + "EveryPage/");
    } else if (!answer.empty()) {
        try {
            // A Failure from Navigate goes to the status line instead of a box; any other
            // exception passes on to the caller.
            session.platform.browser.Navigate(answer);
        } catch (const Failure& refused) {
            // A typed address is the player's own: the status line says why it stays unshown.
            session.platform.window.SetStatus("Can't open " + answer + ": " +
                                              refused.description());
        }
    }
}

std::string AboutText(const std::string& engineVersion) {
    return std::string("Brannoc version:  ") + kBrannocVersion +
           "\r\nBrowser engine:  " + engineVersion + "\r\nLicence:  " + kBrannocLicense +
           "\r\nToo lazy.  I'm sure I'll regain interest eventually.";
}

void ShowAbout(SessionState& session, WindowEffects& window) {
    session.platform.dialogs.MessageBox(AboutText(window.EngineVersion()));
}

void EditProgramSettings(SessionState& session, WindowEffects& window) {
    // The game domain of this run was fixed at start-up; the dialog shows the one the next
    // start will use, which an earlier edit may have changed.
    ProgramSettings shown = session.settings;
    shown.GameDomain = session.platform.settings.Read(kSettingsApplication, kProgramSection,
                                                      "GameDomain", shown.GameDomain);
    const std::optional<ProgramSettings> edited = window.EditSettings(shown, session.ProgramFolder);
    if (!edited) {
        return;
    }
    // Only what changed is stored: the rest stays as the settings file had it, or unset.
    for (const std::string& key : ProgramSettingKeys()) {
        const std::string value = ProgramSettingValue(*edited, key);
        if (value != ProgramSettingValue(shown, key)) {
            session.platform.settings.Write(kSettingsApplication, kProgramSection, key, value);
        }
    }
    // Of the edited settings only these three reach the running session; any other change,
    // GameDomain among them, is only stored.
    session.settings.SupportAddress = edited->SupportAddress;
    session.settings.CompanionSiteUrl = edited->CompanionSiteUrl;
    session.settings.features = edited->features;
    // A notification switched off takes back what it had scheduled; switched on, it schedules.
    UpdateTurnsFullNotification(session);
}

void GoBackInHistory(SessionState& session) {
    try {
        session.platform.browser.GoBack();
    } catch (const Failure&) {
        // Nothing to go back to.
    }
}

void GoForwardInHistory(SessionState& session) {
    try {
        session.platform.browser.GoForward();
    } catch (const Failure&) {
        // Nothing to go forward to.
    }
}

void OpenBattleReports(SessionState& session) {
    DesktopShell& shell = session.platform.shell;
    if (!shell.CanOpenFolders()) {
        // Without a file manager the player still learns where the reports are.
        shell.CopyToClipboard(session.RecordsPath);
        session.platform.dialogs.MessageBox(
            "No file manager is installed to open the folder of the battle reports. It is:\r\n" +
                session.RecordsPath + "\r\n\r\nIts path has been copied to the clipboard.",
            kProgramTitle, MessageButtons::Ok, MessageIcon::Information);
        return;
    }
    shell.OpenFolder(session.RecordsPath);
}

void OpenCompanionSite(SessionState& session) {
    session.platform.shell.OpenExternalAddress(session.settings.CompanionSiteUrl);
}

// Starts from the current layout so fields not set below keep their values; the status labels
// always take the full outer width. Example: outerWidth 5000 with the browser's left at 200 gives
// a browser 4700 wide.
ResizableLayout ResizedLayout(const ResizableLayout& current, int outerWidth, int outerHeight) {
    ResizableLayout layout = current;
    if (outerWidth > 300) {
        // A window narrower than the browser's left edge leaves no room for it, not less.
        layout.browser.width = std::max(0, outerWidth - layout.browser.left - 100);
    }
    // Below these heights the browser height and the status top stay as they were. Example:
    // outerHeight 6000 with the browser's top at 500 gives a height of 4455 and a status top of
    // 4955.
    if (outerHeight > 2600) {
        layout.browser.height = outerHeight - layout.browser.top - 1045;
    }
    if (outerHeight > 300) {
        layout.lblStatus.top = outerHeight - 1045;
    }
    layout.lblStatus.width = outerWidth;
    layout.lblProgStatus.width = outerWidth;
    return layout;
}

}  // namespace brannoc
