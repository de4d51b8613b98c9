/*
 * Turns the words after "replay" into ReplayOptions: folder and domain options, validated
 * settings, and an ordered list of steps. Words not starting with "--" pair up as ADDRESS then
 * FILE into page steps. Each of --command, --answer, --typed-login and --new-window adds its own
 * step where it stands. Parsing stops at the first error, which is written to error, and the
 * result is nullopt.
 */
#include "cli/replay_options.h"

#include <cstdlib>
#include <utility>

#include "shell/program_settings.h"

namespace brannoc::cli {

namespace {

// KEY=VALUE of a known setting with a value it takes; false and a word otherwise.
bool ParseSetting(const std::string& assignment, ReplayOptions& options, std::string& error) {
    const std::size_t equals = assignment.find('=');
    // An empty key ("=1") is refused as well as a missing '='; the value may be empty.
    if (equals == std::string::npos || equals == 0) {
        error = "--set takes KEY=VALUE, not " + assignment;
        return false;
    }
    std::string key = assignment.substr(0, equals);
    std::string value = assignment.substr(equals + 1);
    // The setting is tried on a throwaway ProgramSettings so that a bad key or value fails here;
    // only the text is kept, to be applied again, in order, when the run starts.
    ProgramSettings probe;
    if (!SetProgramSetting(probe, key, value, error)) {
        return false;
    }
    options.settings.emplace_back(std::move(key), std::move(value));
    return true;
}

// ADDRESS|FORM-ADDRESS|NAME|PASSWORD: the password is the rest, "|" and all.
bool ParseTypedLogin(const std::string& text, TypedLogin& typed, std::string& error) {
    // The first three fields each end at a '|'; e.g. "p|f|mage|a|b" gives page p, form f, name
    // mage and password "a|b".
    std::string* const parts[] = {&typed.pageAddress, &typed.formAddress, &typed.name};
    std::size_t from = 0;
    for (std::string* part : parts) {
        const std::size_t bar = text.find('|', from);
        if (bar == std::string::npos) {
            error = "--typed-login takes ADDRESS|FORM-ADDRESS|NAME|PASSWORD";
            return false;
        }
        *part = text.substr(from, bar - from);
        from = bar + 1;
    }
    typed.password = text.substr(from);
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
            // Unlike the step options below, these refuse an empty value; ++i consumes the value
            // word.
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
        } else if (arg == "--command" || arg == "--answer" || arg == "--typed-login" ||
                   arg == "--new-window") {
            // A step option between an ADDRESS and its FILE is refused: "x.htm --answer Yes" fails
            // with "the address x.htm has no FILE".
            if (pendingAddress) {
                error = "the address " + *pendingAddress + " has no FILE";
                return std::nullopt;
            }
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return std::nullopt;
            }
            if (arg == "--typed-login") {
                ReplayStep step{ReplayStep::Kind::TypedLogin, "", "", {}};
                if (!ParseTypedLogin(args[++i], step.typed, error)) {
                    return std::nullopt;
                }
                options.steps.push_back(std::move(step));
                continue;
            }
            if (arg == "--new-window") {
                options.steps.push_back({ReplayStep::Kind::NewWindow, args[++i], "", {}});
                continue;
            }
            const auto kind =
                arg == "--command" ? ReplayStep::Kind::Command : ReplayStep::Kind::Answer;
            options.steps.push_back({kind, "", args[++i], {}});
        } else if (arg.starts_with("--")) {
            error = "unknown option " + arg;
            return std::nullopt;
        } else if (pendingAddress) {
            // Second bare word: the page step takes the held address and this word as its file.
            options.steps.push_back({ReplayStep::Kind::Page, *pendingAddress, arg, {}});
            pendingAddress.reset();
        } else {
            pendingAddress = arg;
        }
    }
    // An address left without a file, or no steps at all, is refused.
    if (pendingAddress || options.steps.empty()) {
        error = "expected pairs of ADDRESS FILE";
        return std::nullopt;
    }
    return options;
}

}  // namespace brannoc::cli
