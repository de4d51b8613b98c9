#include "shell/records_folders.h"

#include <filesystem>
#include <system_error>

#include "shell/session_state.h"
#include "shell/status_line.h"
#include "support/number_conversion.h"

namespace brannoc {

std::string MageFolderName(std::string_view name, std::int32_t number) {
    std::string folder;
    folder.reserve(name.size() + 16);
    for (const char c : name) {
        if (c == '/') {
            folder += "%2F";
        } else if (c == '\\') {
            folder += "%5C";
        } else {
            folder.push_back(c);
        }
    }
    return folder + "(#" + std::to_string(number) + ")";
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
    session.CurrentMage.Number = CheckedInt16(number);
    RefreshProgStatus(session);
}

void ClearCurrentMage(SessionState& session) {
    session.CurrentMage = MageStatus{};
}

}  // namespace brannoc
