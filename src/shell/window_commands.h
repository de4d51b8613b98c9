#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/window_effects.h"

namespace brannoc {

struct SessionState;

// The game script a go-to menu item leads to ("mnuGoMain" gives "mainmenu.cgi"), if the item is
// one of them.
std::optional<std::string> GoToScript(std::string_view menuItem);

// Sends the browser to CgiBaseUrl + the script of a go-to menu item.
void GoToPage(SessionState& session, std::string_view menuItem);

// The custom address box and the commands that its answer may hold.
void AskCustomAddress(SessionState& session, WindowEffects& window);
void RunCustomAnswer(SessionState& session, WindowEffects& window, const std::string& answer);

// The program's name and version, the browser engine, the licence, each on a line of its own,
// then "Too lazy.  I'm sure I'll regain interest eventually." (lines end with CR LF).
std::string AboutText(const std::string& engineVersion);
void ShowAbout(SessionState& session, WindowEffects& window);

// "Settings...": the window's settings dialog. What the user changed is stored in the
// program's section; the switches, the support address and the companion site apply at once,
// the game domain (which the start-up built the game's addresses from) from the next start.
void EditProgramSettings(SessionState& session, WindowEffects& window);

// Back and Forward buttons: nothing to go to is not an error.
void GoBackInHistory(SessionState& session);
void GoForwardInHistory(SessionState& session);

// "Battle Reports": the records folder of the current mage in the file manager.
void OpenBattleReports(SessionState& session);
// "Varnex (new window)": the companion site in the system's own browser.
void OpenCompanionSite(SessionState& session);

// Carries out a window command of the command table by the name of its menu item or button
// ("mnuGoMain", "cmdBack", "mnuCustom"...). Returns false for a name that is no command, or a
// command that has no action (yet). A failure of the command is shown in a box.
bool RunWindowCommand(SessionState& session, WindowEffects& window, std::string_view command);

// Positions and sizes in twips, measured from the window's client area.
struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const TwipsRect&, const TwipsRect&) = default;
};

// The controls that follow the window's size.
struct ResizableLayout {
    TwipsRect browser{1200, 240, 8415, 5415};
    TwipsRect lblProgStatus{1200, 0, 8055, 255};
    TwipsRect lblStatus{0, 7080, 9375, 255};
    friend bool operator==(const ResizableLayout&, const ResizableLayout&) = default;
};

// The layout after the window's outer size became outerWidth x outerHeight twips. A size that
// is too small for a rule leaves that rule's measure as it was.
ResizableLayout ResizedLayout(const ResizableLayout& current, int outerWidth, int outerHeight);

}  // namespace brannoc
