#include "shell/records_folders.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "files/path_text.h"
#include "shell/session_state.h"
#include "shell/status_line.h"

namespace brannoc {

namespace {

std::string Suffix(std::int32_t number) {
    return "(#" + std::to_string(number) + ")";
}

// The names in a folder, exactly as stored; none when it can't be read.
std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(NativePath(folder), error), end;
         !error && entry != end; entry.increment(error)) {
        names.push_back(PathText(entry->path().filename()));
    }
    return names;
}

bool Holds(const std::vector<std::string>& names, const std::string& name) {
    for (const std::string& held : names) {
        if (held == name) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string MageFolderName(std::string_view name, std::int32_t number) {
    const std::string suffix = Suffix(number);
    return PortableFileName(EncodeForFileName(name, kMaxFileNameBytes - suffix.size()) + suffix);
}

std::string CaseMarkedMageFolderName(std::string_view name, std::int32_t number) {
    const std::string suffix = CaseMark(name) + Suffix(number);
    return PortableFileName(EncodeForFileName(name, kMaxFileNameBytes - suffix.size()) + suffix);
}

std::string LegacyMageFolderName(std::string_view name, std::int32_t number) {
    // Before, only separators, "%" and control characters were escaped.
    const std::string encoded = EncodeForFileName(name);
    std::string legacy;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        const char c = encoded[i];
        const char* const kWindowsOnly = "<>:\"|?*";
        bool kept = false;
        if (c == '%' && i + 2 < encoded.size()) {
            for (const char* w = kWindowsOnly; *w != '\0' && !kept; ++w) {
                static constexpr char kHex[] = "0123456789ABCDEF";
                const auto byte = static_cast<unsigned char>(*w);
                if (encoded[i + 1] == kHex[byte >> 4] && encoded[i + 2] == kHex[byte & 0x0F]) {
                    legacy.push_back(*w);
                    i += 2;
                    kept = true;
                }
            }
        }
        if (!kept) {
            legacy.push_back(c);
        }
    }
    return legacy + Suffix(number);
}

std::string FindMageFolder(const std::string& serverFolder, std::string_view name,
                           std::int32_t number) {
    const std::vector<std::string> present = FolderNames(serverFolder);
    const std::string plain = MageFolderName(name, number);
    const std::string marked = CaseMarkedMageFolderName(name, number);
    // A mage's own folder, whichever rule made it.
    for (const std::string& own : {plain, marked, LegacyMageFolderName(name, number)}) {
        if (Holds(present, own)) {
            return own;
        }
    }
    // A mage whose name differs from another's only in letter case: on a file system that
    // folds case the plain name would open the other's folder.
    for (const std::string& held : present) {
        if (MayFoldTogether(held, plain)) {
            return marked;
        }
    }
    return plain;
}

void OpenMageRecords(SessionState& session, const std::string& name, std::int32_t number) {
    const std::string root = session.RecordsRoot();
    const std::string serverFolder = root + session.ServerKey + "/";
    const std::string mageFolder = serverFolder + FindMageFolder(serverFolder, name, number) + "/";
    for (const std::string& folder : {root, serverFolder, mageFolder, mageFolder + "EveryPage",
                                      mageFolder + "Offense", mageFolder + "Defense"}) {
        std::error_code ignored;  // a folder that can't be made shows up as failed writes later
        std::filesystem::create_directory(NativePath(folder), ignored);
        // The mage's folders as they are now are where its records go (a link is not taken).
        session.records.RememberFolder(folder);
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
