#pragma once

#include <string>
#include <vector>

namespace brannoc::cli {

// "brannoc-cli check [--units DIR] [--game-domain D] [--report FILE] FOLDER...": every saved
// page copy of the folders (each "*.htm" named as Brannoc names its copies, "report.cgi.htm")
// through the page handlers, in a data folder of its own that is thrown away after, so that
// no record of the player's changes. Prints one row per page and feature; with --report the
// page checks report goes to FILE. 0 when every feature was added, 1 when one was not, 2 for
// bad arguments.
int RunCheck(const std::vector<std::string>& args);

// The usage line of the check, and what it does.
extern const char* const kCheckSynopsis;
extern const char* const kCheckUsage;

}  // namespace brannoc::cli
