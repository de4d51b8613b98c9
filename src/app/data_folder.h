#pragma once

#include <QString>
#include <string>

namespace brannoc::app {

// Brannoc's per-user data folder: $XDG_DATA_HOME/Brannoc (or the platform's equivalent).
QString DefaultDataFolder();

// Creates the folder when missing and gives it the bundled start page "servers.htm" for the
// game domain: when it has none yet, when the one there is Brannoc's own made from another
// domain or template (a stamp file beside it tells), or always when replace is set (the
// demo's port changes from run to run). A page the player edited stays. Returns the folder
// as the core wants it, ending with "/".
// Throws a Failure when the folder or the page can't be written.
std::string PrepareDataFolder(const QString& folder, const std::string& gameDomain,
                              bool replaceStartPage);

// Copies the unit files of the demo game ("*Unit.txt") into the data folder.
void CopyDemoUnitFiles(const QString& fromFolder, const QString& dataFolder);

}  // namespace brannoc::app
