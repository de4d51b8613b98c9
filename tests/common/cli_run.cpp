#include "common/cli_run.h"

#include <sys/wait.h>

#include <cstdlib>

#include "common/temp_folder.h"

namespace brannoc::testing {

namespace {

// One word for the shell, whatever it holds.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted.push_back(c);
        }
    }
    return quoted + "'";
}

}  // namespace

CliRun RunCli(const std::vector<std::string>& args, const std::string& folder) {
    // BRANNOC_CLI names another build of brannoc-cli to run the roads against: the Windows
    // one through Wine, from scripts/windows-test.
    const char* other = std::getenv("BRANNOC_CLI");
    std::string command = Quoted(other != nullptr && *other != '\0' ? other : BRANNOC_CLI_PATH);
    for (const std::string& arg : args) {
        command += " " + Quoted(arg);
    }
    const std::string outFile = folder + "stdout.txt";
    const std::string errFile = folder + "stderr.txt";
    command += " >" + Quoted(outFile) + " 2>" + Quoted(errFile);
    const int status = std::system(command.c_str());
    CliRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadWholeFile(outFile);
    run.err = ReadWholeFile(errFile);
    return run;
}

const char* CliWineVersion() {
    const char* version = std::getenv("BRANNOC_CLI_WINE");
    return version != nullptr && *version != '\0' ? version : nullptr;
}

std::string CliPath(const std::string& path) {
    return CliWineVersion() != nullptr ? "Z:" + path : path;
}

}  // namespace brannoc::testing
