// brannoc-cli: replays saved game pages through the same code as the window, without one.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "cli/replay_options.h"
#include "files/file_encoding.h"
#include "headless/headless_platform.h"
#include "net/curl_http_client.h"
#include "shell/navigation.h"
#include "shell/page_pipeline.h"
#include "shell/session_state.h"
#include "shell/startup.h"
#include "shell/window_commands.h"

namespace {

constexpr const char* kUsage =
    "usage: brannoc-cli replay [--data-dir DIR] [--game-domain D] [--out DIR]\n"
    "                          STEP [STEP ...]\n"
    "  where a STEP, run in the order given, is one of\n"
    "    ADDRESS FILE     the navigation to ADDRESS, then FILE loaded as its page\n"
    "    --command NAME   a window command by its menu item or button (mnuGoMain, cmdHistory,\n"
    "                     mnuGetUnits: the encyclopedia of the game domain's guild server)\n"
    "    --answer TEXT    the answer of the next input box (others take their default)\n"
    "  Passwords are kept in memory for the run only: the save commands (mnuSaveApp,\n"
    "  mnuSaveBlitz, mnuSaveGuild) store nothing on disk, and no file gets a password. A page\n"
    "  with filled-in logins goes to --out without them, but a page printed on standard output\n"
    "  holds the filled-in password.\n";

// The window as a headless run sees it: a fixed size, and menus that nobody looks at.
class HeadlessWindow : public brannoc::WindowEffects {
  public:
    void ShowEncyclopediaMenu() override {}
    int OuterWidthTwips() const override { return 9600; }
    int OuterHeightTwips() const override { return 7800; }
    // The debug window as one line: what it would show is what "Save Viewable" writes.
    void ShowDebugString(const std::string& text, std::int32_t selectionStart,
                         std::int32_t selectionLength) override {
        std::cerr << "[String Debug] " << text.size() << " characters, "
                  << std::max(selectionLength, std::int32_t{1}) << " selected after "
                  << selectionStart << "\n";
    }
};

bool ReadFileBytes(const std::string& path, std::string& bytes) {
    // A folder opens as a stream on Linux and only fails on the first read, with an exception
    // from the stream buffer; ask first.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        return false;
    }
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

    std::vector<std::string> bodies(options.steps.size());
    for (std::size_t i = 0; i < options.steps.size(); ++i) {
        const cli::ReplayStep& step = options.steps[i];
        if (step.kind != cli::ReplayStep::Kind::Page) {
            continue;
        }
        std::string bytes;
        if (!ReadFileBytes(step.text, bytes)) {
            std::cerr << "brannoc-cli: cannot read " << step.text << "\n";
            return 1;
        }
        bodies[i] = DecodeText(bytes);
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
    CurlHttpClient http;
    HeadlessShell shell(&std::cerr);
    SystemClock clock;
    NoEventPump events;
    MemoryWindowView view;
    ProgramSettings programSettings;
    if (!options.gameDomain.empty()) {
        programSettings.GameDomain = options.gameDomain;
    }
    SessionState session(
        PlatformServices{browser, dialogs, settings, secrets, http, shell, clock, events, view},
        programSettings, fs::absolute(dataDir).string());
    BindPageHandlers(session);
    StartUp(session);

    HeadlessWindow window;
    for (std::size_t i = 0; i < options.steps.size(); ++i) {
        const cli::ReplayStep& step = options.steps[i];
        if (step.kind == cli::ReplayStep::Kind::Answer) {
            dialogs.answers.push_back(step.text);
            continue;
        }
        if (step.kind == cli::ReplayStep::Kind::Command) {
            const std::size_t shown = browser.navigations.size();
            const std::string statusBefore = view.status;
            if (!RunWindowCommand(session, window, step.text)) {
                std::cerr << "brannoc-cli: no such command " << step.text << "\n";
                return 2;
            }
            if (view.status != statusBefore) {
                std::cerr << "[lblStatus] " << view.status << "\n";
            }
            // Where the command sent the browser (the History page, a go-to page).
            for (std::size_t n = shown; n < browser.navigations.size(); ++n) {
                std::cerr << "[brannoc-cli] the browser goes to " << browser.navigations[n] << "\n";
            }
            continue;
        }
        const std::string& address = step.address;
        const std::string& file = step.text;
        bool cancel = false;
        BeforeNavigate2(session, address, cancel);
        if (cancel) {
            std::cerr << "[brannoc-cli] navigation to " << address << " was cancelled\n";
            continue;
        }
        browser.body = bodies[i];
        DocumentComplete(session, address);
        std::cerr << "[lblProgStatus] " << view.progStatus << "\n";
        if (options.outDir.empty()) {
            std::cout << browser.body << "\n";
        } else {
            const fs::path out = fs::path(options.outDir) / fs::path(file).filename();
            std::ofstream stream(out, std::ios::binary | std::ios::trunc);
            // Saved passwords never go into a file: a page with filled-in logins is written
            // as it was before the filling.
            if (session.UnfilledBodyText) {
                std::cerr << "[brannoc-cli] " << out.string()
                          << " holds the page without its filled-in logins\n";
                stream << session.CssHeader << *session.UnfilledBodyText;
            } else {
                stream << browser.body;
            }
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
