#include "shell/diagnostics.h"

#include <algorithm>
#include <utility>

#include "shell/navigation.h"
#include "shell/server_profiles.h"
#include "shell/session_state.h"
#include "shell/window_commands.h"
#include "files/text_file.h"

namespace brannoc {

void ReadPageTextInView(SessionState& session, std::function<void(const std::string&)> done) {
    if (session.UnfilledBodyText) {
        done(*session.UnfilledBodyText);
        return;
    }
    session.platform.browser.ReadBody([&session, done = std::move(done)](std::string body) {
        // The pipeline may have filled the page while this read was waiting.
        done(session.UnfilledBodyText ? *session.UnfilledBodyText : body);
    });
}

void ShowPageInDebugWindow(SessionState& session, WindowEffects& window) {
    ReadPageTextInView(session,
                       [&window](const std::string& text) { window.ShowDebugString(text, 1, 1); });
}

void SavePageToDebugFile(SessionState& session) {
    ReadPageTextInView(session, [&session](const std::string& text) {
        try {
            SaveTextFile(session.CssHeader + text, "debug.htm", session.RecordsPath,
                         session.RecordsPath);
        } catch (...) {
            // A records folder that does not exist yet: nothing is saved, and nothing said.
        }
    });
}

void TogglePagePlayback(SessionState& session) {
    if (session.PlaybackMode) {
        session.platform.browser.Navigate(session.StartPageAddress());
        session.PlaybackMode = false;
        return;
    }
    Dialogs& dialogs = session.platform.dialogs;
    const std::string server = dialogs.InputBox("Server", kProgramTitle, session.ServerKey);
    const std::string mage =
        dialogs.InputBox("Mage [Name(#Number)]:", kProgramTitle, "Dornwick(#347)");
    session.RecordsPath = session.RecordsRoot() + server + "/" + mage + "/";
    session.platform.browser.Navigate(
        FileAddress(session.RecordsPath + "EveryPage/mainmenu.cgi.htm"));
    session.PlaybackMode = true;
    SelectServer(session, "Debug");
}

DebugTextBoxSize DebugTextBoxSizeFor(int outerWidth, int outerHeight) {
    // A window too small for the box leaves it no room, not less.
    return {std::max(0, outerWidth - 100), std::max(0, outerHeight - 200)};
}

}  // namespace brannoc
