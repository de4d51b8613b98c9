/*
 * Picks the default data folder on Windows: the Local AppData known folder, else the LOCALAPPDATA
 * variable, else the current folder, each with "\Brannoc\" added.
 */
#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <cstdlib>
#include <string>

#include "cli/program_args.h"
#include "cli/replay_options.h"

namespace brannoc::cli {

const char* const kDefaultDataFolderText = "%LOCALAPPDATA%\\Brannoc\\";

std::string DefaultDataFolder() {
    std::string base;
    PWSTR known = nullptr;
    if (::SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, &known) == S_OK) {
        base = Utf8(known);
    }
    ::CoTaskMemFree(known);
    if (base.empty()) {
        // A system whose profile has no known folders (a service account): the variable.
        if (const wchar_t* variable = ::_wgetenv(L"LOCALAPPDATA"); variable != nullptr) {
            base = Utf8(variable);
        }
    }
    if (base.empty()) {
        return ".\\Brannoc\\";
    }
    base.append("\\Brannoc\\");
    return base;
}

}  // namespace brannoc::cli
