/*
 * Carries out the window's browser commands. Most of them hand over directly to the session's
 * browser or to the WindowEffects the window passes in, so a window without a page makes them do
 * nothing. CopyAddress reports its outcome in the status line. KeysText builds the key list from
 * the command table, so the Keys box follows the menus as they are defined.
 */
#include "shell/browser_commands.h"

#include "platform/window_effects.h"
#include "shell/command_table.h"
#include "shell/session_state.h"
#include "text/failure.h"

namespace brannoc {

// The browser throws a Failure when nothing has been loaded yet, and that case is taken as nothing
// to do. Any other exception still reaches the message box of RunWindowCommand.
void ReloadPage(SessionState& session) {
    try {
        session.platform.browser.Reload();
    } catch (const Failure&) {
        // Nothing loaded yet: nothing to reload.
    }
}

void StopLoading(SessionState& session) {
    session.platform.browser.Stop();
}

void FindInPage(SessionState&, WindowEffects& window) {
    window.ShowFindBar();
}

void FindNext(SessionState&, WindowEffects& window) {
    window.FindAgain(false);
}

void FindPrevious(SessionState&, WindowEffects& window) {
    window.FindAgain(true);
}

void ShowPageSource(SessionState&, WindowEffects& window) {
    window.ShowPageSource();
}

void SavePage(SessionState&, WindowEffects& window) {
    window.SavePage();
}

void CopyAddress(SessionState& session) {
    const std::string address = session.platform.browser.CurrentAddress();
    // An empty address means no page is shown, so the clipboard is left as it was.
    if (address.empty()) {
        session.platform.window.SetStatus("No page is shown yet, so there is no address to copy.");
        return;
    }
    session.platform.shell.CopyToClipboard(address);
    session.platform.window.SetStatus("Address copied: " + address);
}

// Rows without a shortcut and separators are skipped. The Reload row, for example, gives
// "F5\tReload\r\n". The find-bar and mouse keys are added as fixed text because no command row
// carries them.
std::string KeysText() {
    std::string text;
    for (const WindowCommand& command : WindowCommands()) {
        if (command.shortcut.empty() || command.caption == "-") {
            continue;
        }
        text += std::string(command.shortcut) + "\t" + std::string(command.caption) + "\r\n";
    }
    text +=
        "Enter, Shift+Enter\tIn the find bar: the next, the previous match\r\n"
        "Esc\tIn the find bar: close it\r\n"
        "Mouse back and forward buttons\tBack, Forward\r\n"
        "\r\nThe program's own keys (Ctrl+R, Ctrl+W, Ctrl+T, Ctrl+D, Ctrl+Q...) take the place of "
        "the browser's keys of the same name.";
    return text;
}

void ShowKeys(SessionState& session, WindowEffects&) {
    session.platform.dialogs.MessageBox(KeysText(), "Brannoc Keys", MessageButtons::Ok,
                                        MessageIcon::Information);
}

}  // namespace brannoc
