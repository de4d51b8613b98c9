#pragma once

#include <string>

namespace brannoc {

struct SessionState;

// Opens the folder that downloads went into. On a desktop without a file manager the status
// line says where it is and its path goes to the clipboard, as for the battle reports; a
// folder that can't be opened is said in the status line too.
void OpenDownloadFolder(SessionState& session, const std::string& folder);

}  // namespace brannoc
