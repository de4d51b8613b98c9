#include "shell/records_folders.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "shell/session_state.h"
#include "shell/status_line.h"
#include "text/number_conversion.h"
#include "files/path_text.h"

namespace brannoc {

namespace {

// Longest folder name most Linux file systems take, in bytes.
constexpr std::size_t kMaxFolderName = 255;

// FNV-1a: enough to tell apart two long names that share their first 200 bytes.
std::uint64_t NameHash(std::string_view name) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : name) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
    return hash;
}

// The byte count of text's longest start that fits max bytes without cutting a UTF-8
// character or a "%XX" escape.
std::size_t FittingStart(std::string_view text, std::size_t max) {
    std::size_t end = std::min(max, text.size());
    while (end > 0 && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    for (std::size_t back = 1; back <= 2 && back <= end; ++back) {
        if (text[end - back] == '%') {
            end -= back;
            break;
        }
    }
    return end;
}

}  // namespace

std::string MageFolderName(std::string_view name, std::int32_t number) {
    std::string folder = EncodeForFileName(name);
    const std::string suffix = "(#" + std::to_string(number) + ")";
    if (folder.size() + suffix.size() > kMaxFolderName) {
        // "%~" never comes out of the encoding above ("%" is always "%25"), so a shortened
        // name can't meet the folder of a name that was not shortened.
        char hash[20];
        std::snprintf(hash, sizeof hash, "%%~%016llx",
                      static_cast<unsigned long long>(NameHash(name)));
        const std::size_t room = kMaxFolderName - suffix.size() - std::strlen(hash);
        folder.resize(FittingStart(folder, room));
        folder += hash;
    }
    return folder + suffix;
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
