#include "shell/diagnostics.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "files/error_log.h"
#include "files/text_file.h"
#include "platform/dialogs.h"
#include "platform/window_effects.h"
#include "shell/navigation.h"
#include "shell/server_profiles.h"
#include "shell/session_state.h"
#include "text/failure.h"

namespace brannoc {

void ShowPageInDebugWindow(SessionState& session, WindowEffects& window) {
    // Filled-in passwords are properties of their inputs, never in the body read here.
    session.platform.browser.ReadBody(
        [&window](const std::string& text) { window.ShowDebugString(text, 1, 1); });
}

void SavePageToDebugFile(SessionState& session) {
    session.platform.browser.ReadBody([&session](const std::string& text) {
        try {
            SaveTextFile(session.CssHeader + text, "debug.htm", session.RecordsPath,
                         session.RecordsPath);
        } catch (...) {
            // No box for it; the log has it where the records folder exists.
            AppendErrorEntry(ErrorStamp(session.platform.clock) + " could not write debug.htm: " +
                                 DescribeCurrentException().description + session.NewLine,
                             session.RecordsPath, &session.records);
        }
    });
}

namespace {

// Whether the typed answer names one folder inside the one above it: not empty, not "." or
// "..", and without a separator, so that the played folder is a mage's folder of a server.
bool IsOneFolderName(const std::string& answer) {
    return !answer.empty() && answer != "." && answer != ".." &&
           answer.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos;
}

}  // namespace

void TogglePagePlayback(SessionState& session) {
    if (session.playbackMode) {
        session.platform.browser.Navigate(session.StartPageAddress());
        session.playbackMode = false;
        return;
    }
    Dialogs& dialogs = session.platform.dialogs;
    const std::string server = dialogs.InputBox("Server", kProgramTitle, session.ServerKey);
    const std::string mage =
        dialogs.InputBox("Mage [Name(#Number)]:", kProgramTitle, "Dornwick(#347)");
    if (!IsOneFolderName(server) || !IsOneFolderName(mage)) {
        dialogs.MessageBox(
            "Play from EveryPage plays the saved pages of a mage's folder below "
            "MageRecords. " +
                server + "/" + mage + " is not such a folder.",
            kProgramTitle, MessageButtons::Ok, MessageIcon::Exclamation);
        return;
    }
    // The mage being left keeps its figures: they go to its own folder before the path moves.
    LeaveCurrentMage(session);
    session.RecordsPath = session.RecordsRoot() + server + "/" + mage + "/";
    session.platform.browser.Navigate(
        FileAddress(session.RecordsPath + "EveryPage/mainmenu.cgi.htm"));
    session.playbackMode = true;
    SelectServer(session, "Debug");
}

DebugTextBoxSize DebugTextBoxSizeFor(int outerWidth, int outerHeight) {
    // A window too small for the box leaves it no room, not less.
    return {std::max(0, outerWidth - 100), std::max(0, outerHeight - 200)};
}

}  // namespace brannoc
