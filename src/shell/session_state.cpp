/*
 * Builds a session and points its records at the data folder.
 */
#include "shell/session_state.h"

#include <utility>

namespace brannoc {

SessionState::SessionState(PlatformServices services, ProgramSettings programSettings,
                           std::string programFolder)
    : platform(services),
      settings(std::move(programSettings)),
      ProgramFolder(std::move(programFolder)) {
    // RecordsRoot and StartPageAddress append names directly, so a final "/" is added; an empty
    // folder stays empty.
    if (!ProgramFolder.empty() && ProgramFolder.back() != '/') {
        ProgramFolder.push_back('/');
    }
    RecordsPath = RecordsRoot();
    records.SetDataFolder(ProgramFolder);
}

}  // namespace brannoc
