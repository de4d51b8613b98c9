#pragma once

#include <string>
#include <vector>

namespace brannoc::testing {

// What a run of brannoc-cli left: its exit code (-1 when it did not exit normally) and its
// standard output and error.
struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs brannoc-cli (the program the environment variable BRANNOC_CLI names, if set) with these
// arguments, each passed as it stands. Its output is kept in files
// in folder, which must exist.
CliRun RunCli(const std::vector<std::string>& args, const std::string& folder);

// The Wine version when the brannoc-cli under test is the Windows build run through Wine
// (BRANNOC_CLI_WINE), else nullptr.
const char* CliWineVersion();

// An absolute path of this system as brannoc-cli names it: the Windows build under Wine sees
// the Linux file system as drive Z:.
std::string CliPath(const std::string& path);

}  // namespace brannoc::testing
