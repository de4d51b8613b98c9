#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "logins/saved_logins.h"

namespace brannoc::cli {

// One step of a replay, run in the order given on the command line.
struct ReplayStep {
    enum class Kind { Page, Command, Answer, TypedLogin, NewWindow };
    Kind kind = Kind::Page;
    std::string address;  // Page: the address navigated to; NewWindow: the one asked for
    std::string text;     // Page: the file; Command: its name; Answer: the queued answer
    TypedLogin typed;     // TypedLogin: the login sent from the page, as the page script sends it
};

struct ReplayOptions {
    std::string dataDir;     // empty: the default data folder
    std::string gameDomain;  // empty: the default game domain
    std::string outDir;      // empty: pages go to standard output
    std::vector<ReplayStep> steps;
    // --set KEY=VALUE: program settings for this run only, applied in this order.
    std::vector<std::pair<std::string, std::string>> settings;
};

// Parses the arguments after "replay". Returns nothing and sets error on bad arguments.
std::optional<ReplayOptions> ParseReplayOptions(const std::vector<std::string>& args,
                                                std::string& error);

// The user's data folder for Brannoc, always ending with a separator: on Linux
// $XDG_DATA_HOME/Brannoc/ or ~/.local/share/Brannoc/; on Windows the local application data
// folder's Brannoc\ (%LOCALAPPDATA%\Brannoc\).
std::string DefaultDataFolder();

// Where the usage says the data folder is by default.
extern const char* const kDefaultDataFolderText;

}  // namespace brannoc::cli
