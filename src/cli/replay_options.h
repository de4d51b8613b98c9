#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace brannoc::cli {

struct ReplayOptions {
    std::string dataDir;                                     // empty: the default data folder
    std::string gameDomain;                                  // empty: the default game domain
    std::string outDir;                                      // empty: pages go to standard output
    std::vector<std::pair<std::string, std::string>> pages;  // address, file
};

// Parses the arguments after "replay". Returns nothing and sets error on bad arguments.
std::optional<ReplayOptions> ParseReplayOptions(const std::vector<std::string>& args,
                                                std::string& error);

// $XDG_DATA_HOME/Brannoc/, or ~/.local/share/Brannoc/ (always ending with "/").
std::string DefaultDataFolder();

}  // namespace brannoc::cli
