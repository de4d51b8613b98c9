#include "shell/records_folders.h"

#include <filesystem>
#include <system_error>

#include "files/path_text.h"
#include "shell/session_state.h"
#include "shell/status_line.h"

namespace brannoc {

std::string MageFolderName(std::string_view name, std::int32_t number) {
    const std::string suffix = "(#" + std::to_string(number) + ")";
    return EncodeForFileName(name, kMaxFileNameBytes - suffix.size()) + suffix;
}

void OpenMageRecords(SessionState& session, const std::string& name, std::int32_t number) {
    const std::string root = session.RecordsRoot();
    const std::string serverFolder = root + session.ServerKey + "/";
    const std::string mageFolder = serverFolder + MageFolderName(name, number) + "/";
    for (const std::string& folder : {root, serverFolder, mageFolder, mageFolder + "EveryPage",
                                      mageFolder + "Offense", mageFolder + "Defense"}) {
        std::error_code ignored;  // a folder that can't be made shows up as failed writes later
        std::filesystem::create_directory(folder, ignored);
    }
    ClearCurrentMage(session);
    session.RecordsPath = mageFolder;
    session.CurrentMage.Name = name;
    session.CurrentMage.Number = number;
    RefreshProgStatus(session);
}

void ClearCurrentMage(SessionState& session) {
    session.CurrentMage = MageStatus{};
}

}  // namespace brannoc
