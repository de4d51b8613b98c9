/*
 * Opens the download folder through the desktop shell; where that can't be done, it copies the
 * folder's path to the clipboard and says so in the window's status line.
 */
#include "shell/download_folder.h"

#include "shell/session_state.h"
#include "text/failure.h"

namespace brannoc {

void OpenDownloadFolder(SessionState& session, const std::string& folder) {
    DesktopShell& shell = session.platform.shell;
    if (!shell.CanOpenFolders()) {
        shell.CopyToClipboard(folder);
        session.platform.window.SetStatus(
            "No file manager is installed to open the download folder. It is " + folder +
            " (its path has been copied to the clipboard).");
        return;
    }
    // Only a Failure is caught here; any other exception from OpenFolder goes to the caller
    // without the clipboard fallback.
    try {
        shell.OpenFolder(folder);
    } catch (const Failure& failure) {
        shell.CopyToClipboard(folder);
        session.platform.window.SetStatus("The download folder " + folder +
                                          " could not be opened (" + failure.description() +
                                          "); its path has been copied to the clipboard.");
    }
}

}  // namespace brannoc
