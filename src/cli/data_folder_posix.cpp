/*
 * Picks the default data folder on POSIX, always ending in "/Brannoc/".
 */
#include <cstdlib>
#include <string>

#include "cli/replay_options.h"

namespace brannoc::cli {

const char* const kDefaultDataFolderText = "$XDG_DATA_HOME/Brannoc/";

std::string DefaultDataFolder() {
    std::string base;
    // A relative or empty XDG_DATA_HOME is ignored, since only a value starting with '/' is taken.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        base = std::string(home) + "/.local/share";
    } else {
        base = ".";
    }
    return base + "/Brannoc/";
}

}  // namespace brannoc::cli
