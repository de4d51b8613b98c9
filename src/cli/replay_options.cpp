#include "cli/replay_options.h"

#include <cstdlib>

#include "shell/program_settings.h"

namespace brannoc::cli {

namespace {

// KEY=VALUE of a known setting with a value it takes; false and a word otherwise.
bool ParseSetting(const std::string& assignment, ReplayOptions& options, std::string& error) {
    const std::size_t equals = assignment.find('=');
    if (equals == std::string::npos || equals == 0) {
        error = "--set takes KEY=VALUE, not " + assignment;
        return false;
    }
    std::string key = assignment.substr(0, equals);
    std::string value = assignment.substr(equals + 1);
    ProgramSettings probe;
    if (!SetProgramSetting(probe, key, value, error)) {
        return false;
    }
    options.settings.emplace_back(std::move(key), std::move(value));
    return true;
}

}  // namespace

std::optional<ReplayOptions> ParseReplayOptions(const std::vector<std::string>& args,
                                                std::string& error) {
    ReplayOptions options;
    std::optional<std::string> pendingAddress;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const auto value = [&](std::string& target) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = arg + " needs a value";
                return false;
            }
            target = args[++i];
            return true;
        };
        if (arg == "--data-dir") {
            if (!value(options.dataDir)) {
                return std::nullopt;
            }
        } else if (arg == "--game-domain") {
            if (!value(options.gameDomain)) {
                return std::nullopt;
            }
        } else if (arg == "--out") {
            if (!value(options.outDir)) {
                return std::nullopt;
            }
        } else if (arg == "--set") {
            std::string assignment;
            if (!value(assignment) || !ParseSetting(assignment, options, error)) {
                return std::nullopt;
            }
        } else if (arg == "--command" || arg == "--answer") {
            if (pendingAddress) {
                error = "the address " + *pendingAddress + " has no FILE";
                return std::nullopt;
            }
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return std::nullopt;
            }
            const auto kind =
                arg == "--command" ? ReplayStep::Kind::Command : ReplayStep::Kind::Answer;
            options.steps.push_back({kind, "", args[++i]});
        } else if (arg.starts_with("--")) {
            error = "unknown option " + arg;
            return std::nullopt;
        } else if (pendingAddress) {
            options.steps.push_back({ReplayStep::Kind::Page, *pendingAddress, arg});
            pendingAddress.reset();
        } else {
            pendingAddress = arg;
        }
    }
    if (pendingAddress || options.steps.empty()) {
        error = "expected pairs of ADDRESS FILE";
        return std::nullopt;
    }
    return options;
}

}  // namespace brannoc::cli
