// brannoc-cli: replays saved game pages through the same code as the window, without one.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "cli/replay_options.h"
#include "platform/memory_platform.h"
#include "shell/navigation.h"
#include "shell/page_pipeline.h"
#include "shell/session_state.h"
#include "shell/startup.h"
#include "support/file_encoding.h"

namespace {

constexpr const char* kUsage =
    "usage: brannoc-cli replay [--data-dir DIR] [--game-domain D] [--out DIR] "
    "ADDRESS FILE [ADDRESS FILE ...]\n";

bool ReadFileBytes(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

int Replay(const brannoc::cli::ReplayOptions& options) {
    namespace fs = std::filesystem;
    using namespace brannoc;

    std::vector<std::string> bodies;
    for (const auto& [address, file] : options.pages) {
        std::string bytes;
        if (!ReadFileBytes(file, bytes)) {
            std::cerr << "brannoc-cli: cannot read " << file << "\n";
            return 1;
        }
        bodies.push_back(DecodeText(bytes));
    }

    std::string dataDir = options.dataDir.empty() ? cli::DefaultDataFolder() : options.dataDir;
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (!fs::is_directory(dataDir)) {
        std::cerr << "brannoc-cli: cannot use data folder " << dataDir << "\n";
        return 1;
    }
    if (!options.outDir.empty()) {
        fs::create_directories(options.outDir, ec);
        if (!fs::is_directory(options.outDir)) {
            std::cerr << "brannoc-cli: cannot use output folder " << options.outDir << "\n";
            return 1;
        }
    }

    MemoryBrowser browser;
    RecordingDialogs dialogs(&std::cerr);
    MemorySettings settings;
    MemorySecretStore secrets;
    MemoryHttpClient http;
    RecordingShell shell;
    SystemClock clock;
    CountingEventPump events;
    MemoryWindowView window;
    ProgramSettings programSettings;
    if (!options.gameDomain.empty()) {
        programSettings.GameDomain = options.gameDomain;
    }
    SessionState session(
        PlatformServices{browser, dialogs, settings, secrets, http, shell, clock, events, window},
        programSettings, fs::absolute(dataDir).string());
    BindPageHandlers(session);
    StartUp(session);

    for (std::size_t i = 0; i < options.pages.size(); ++i) {
        const auto& [address, file] = options.pages[i];
        bool cancel = false;
        BeforeNavigate2(session, address, cancel);
        if (cancel) {
            std::cerr << "[brannoc-cli] navigation to " << address << " was cancelled\n";
            continue;
        }
        browser.body = bodies[i];
        DocumentComplete(session, address);
        std::cerr << "[lblProgStatus] " << window.progStatus << "\n";
        if (options.outDir.empty()) {
            std::cout << browser.body << "\n";
        } else {
            const fs::path out = fs::path(options.outDir) / fs::path(file).filename();
            std::ofstream stream(out, std::ios::binary | std::ios::trunc);
            stream << browser.body;
            if (!stream) {
                std::cerr << "brannoc-cli: cannot write " << out.string() << "\n";
                return 1;
            }
        }
    }
    ShutDown(session);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args.front() == "--help" || args.front() == "-h") {
        std::cerr << kUsage;
        return args.empty() ? 2 : 0;
    }
    if (args.front() != "replay") {
        std::cerr << "brannoc-cli: unknown command " << args.front() << "\n" << kUsage;
        return 2;
    }
    std::string error;
    const auto options = brannoc::cli::ParseReplayOptions({args.begin() + 1, args.end()}, error);
    if (!options) {
        std::cerr << "brannoc-cli: " << error << "\n" << kUsage;
        return 2;
    }
    return Replay(*options);
}
