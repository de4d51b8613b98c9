// brannoc-cli: replays saved game pages through the same code as the window, without one.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "brannoc/version.h"
#include "cli/check_command.h"
#include "cli/program_args.h"
#include "cli/replay_options.h"
#include "files/file_encoding.h"
#include "files/folder_lock.h"
#include "files/path_text.h"
#include "headless/headless_platform.h"
#include "headless/queued_login_offer_bar.h"
#include "net/system_http_client.h"
#include "shell/command_table.h"
#include "shell/kept_records.h"
#include "shell/login_offer.h"
#include "shell/navigation.h"
#include "shell/new_window_requests.h"
#include "shell/page_pipeline.h"
#include "shell/session_state.h"
#include "shell/startup.h"
#include "shell/window_commands.h"
#include "system/system_clock.h"
#include "text/failure.h"

namespace {

// The exit code of a run refused because another program uses its data folder.
constexpr int kFolderInUse = 3;
// The exit code of a run that could not write some of its records.
constexpr int kRecordsUnwritten = 4;

constexpr const char* kUsageHead =
    "usage: brannoc-cli replay [--data-dir DIR] [--game-domain D] [--out DIR]\n"
    "                          [--set KEY=VALUE ...] STEP [STEP ...]\n"
    "%c"
    "       brannoc-cli --version | --help\n"
    "  --data-dir DIR   the data folder (default: %s)\n"
    "  --game-domain D  the game's domain (default: quorvel-game.net)\n"
    "  --out DIR        the resulting pages go into DIR, not to standard output\n"
    "  --set KEY=VALUE  a setting for this run only (see Settings below)\n"
    "  where a STEP, run in the order given, is one of\n"
    "    ADDRESS FILE     the navigation to ADDRESS, then FILE loaded as its page\n"
    "    --command NAME   a window command by its menu item or button (mnuGoMain, cmdHistory,\n"
    "                     mnuGetUnits: the encyclopedia of the game domain's guild server)\n"
    "    --answer TEXT    the answer of the next input box (others take their default), or of\n"
    "                     the next offer to remember a login: Remember, Not Now or Never\n"
    "    --typed-login ADDRESS|FORM-ADDRESS|NAME|PASSWORD\n"
    "                     a login typed into the page at ADDRESS and sent to FORM-ADDRESS, as\n"
    "                     the window's page script reports it. The next page step is the\n"
    "                     game's answer: the server's main menu naming the mage lets it in\n"
    "                     and the bar asks whether to remember it (an unanswered offer\n"
    "                     waits); any other page refuses it\n"
    "    --new-window ADDRESS\n"
    "                     the page in view asks for a new window on ADDRESS at the player's\n"
    "                     click (a target=_blank link, window.open()): a page of the game's\n"
    "                     hosts opens here, another web address in the desktop's browser\n"
    "  Passwords are kept in memory for the run only: the save commands (mnuSaveApp,\n"
    "  mnuSaveBlitz, mnuSaveGuild) and a remembered typed login store nothing on disk, and no\n"
    "  file or page output gets a password. Saved logins filled into a login page are lines\n"
    "  \"[Fill] input N (TYPE) of a form posting to HOST: VALUE\" on standard error, a\n"
    "  password as its number of characters.\n"
    "  A data folder in use by another Brannoc is refused with exit code 3.\n"
    "  Records that could not be written (page copies, archived reports, the history, the\n"
    "  error log) are named on standard error with the reason, and the exit code is 4.\n";

// The usage with the names --command takes, from the window's command table.
std::string Usage() {
    std::string usage = kUsageHead;
    usage.replace(usage.find("%s"), 2, brannoc::cli::kDefaultDataFolderText);
    usage.replace(usage.find("%c"), 2, brannoc::cli::kCheckSynopsis);
    usage += "  Commands:";
    std::size_t column = 80;
    for (const brannoc::WindowCommand& command : brannoc::WindowCommands()) {
        if (command.run == nullptr) {
            continue;
        }
        if (column + command.name.size() + 1 > 78) {
            usage += "\n   ";
            column = 3;
        }
        usage.append(" ").append(command.name);
        column += command.name.size() + 1;
    }
    usage += "\n  Settings (switches take 1 or 0; all are on by default):";
    column = 80;
    for (const std::string& key : brannoc::ProgramSettingKeys()) {
        if (column + key.size() + 1 > 78) {
            usage += "\n   ";
            column = 3;
        }
        usage.append(" ").append(key);
        column += key.size() + 1;
    }
    return usage + "\n" + brannoc::cli::kCheckUsage;
}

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
    // The settings dialog as lines: what it would show; a headless run changes nothing.
    std::optional<brannoc::ProgramSettings> EditSettings(const brannoc::ProgramSettings& current,
                                                         const std::string& dataFolder) override {
        std::cerr << "[Settings] DataFolder=" << dataFolder << "\n";
        for (const std::string& key : brannoc::ProgramSettingKeys()) {
            std::cerr << "[Settings] " << key << "=" << brannoc::ProgramSettingValue(current, key)
                      << "\n";
        }
        return std::nullopt;
    }
};

bool ReadFileBytes(const std::string& path, std::string& bytes) {
    // A folder opens as a stream on Linux and only fails on the first read, with an exception
    // from the stream buffer; ask first.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(brannoc::NativePath(path), ec)) {
        return false;
    }
    std::ifstream in(brannoc::NativePath(path), std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

namespace fs = std::filesystem;

// The pages of the page steps, read before anything runs; false (and a word) when one can't be.
bool ReadPageFiles(const brannoc::cli::ReplayOptions& options, std::vector<std::string>& bodies) {
    bodies.assign(options.steps.size(), {});
    for (std::size_t i = 0; i < options.steps.size(); ++i) {
        const brannoc::cli::ReplayStep& step = options.steps[i];
        if (step.kind != brannoc::cli::ReplayStep::Kind::Page) {
            continue;
        }
        std::string bytes;
        if (!ReadFileBytes(step.text, bytes)) {
            std::cerr << "brannoc-cli: cannot read " << step.text << "\n";
            return false;
        }
        bodies[i] = brannoc::DecodeText(bytes);
    }
    return true;
}

// Makes a folder the run needs; false (and a word) when it can't be had.
bool UsableFolder(const std::string& folder, const char* what) {
    std::error_code ec;
    fs::create_directories(brannoc::NativePath(folder), ec);
    if (!fs::is_directory(brannoc::NativePath(folder), ec)) {
        std::cerr << "brannoc-cli: cannot use " << what << " " << folder << "\n";
        return false;
    }
    return true;
}

// The platform of one headless run, and its session.
struct HeadlessRun {
    explicit HeadlessRun(const brannoc::cli::ReplayOptions& options, const std::string& dataDir)
        : session(brannoc::PlatformServices{browser, dialogs, settings, secrets, http, shell, clock,
                                            events, view, notifier, loginOffer, unitFilesBar},
                  SettingsOf(options), AbsoluteFolder(dataDir)) {}

    // The data folder as the program names it: absolute, and on Windows with "/" like the
    // rest of the paths the program puts together.
    static std::string AbsoluteFolder(const std::string& folder) {
        std::string absolute = brannoc::PathText(fs::absolute(brannoc::NativePath(folder)));
#ifdef _WIN32
        std::replace(absolute.begin(), absolute.end(), '\\', '/');
#endif
        return absolute;
    }

    static brannoc::ProgramSettings SettingsOf(const brannoc::cli::ReplayOptions& options) {
        brannoc::ProgramSettings programSettings;
        if (!options.gameDomain.empty()) {
            programSettings.GameDomain = options.gameDomain;
        }
        std::string ignored;  // checked when the options were read
        for (const auto& [key, value] : options.settings) {
            brannoc::SetProgramSetting(programSettings, key, value, ignored);
        }
        return programSettings;
    }

    brannoc::MemoryBrowser browser;
    brannoc::RecordingDialogs dialogs{&std::cerr};
    brannoc::MemorySettings settings;
    brannoc::MemorySecretStore secrets;
    brannoc::SystemHttpClient http;
    brannoc::HeadlessShell shell{&std::cerr};
    brannoc::SystemClock clock;
    brannoc::NoEventPump events;
    brannoc::MemoryWindowView view;
    // Each notification asked for is a line on standard error.
    brannoc::RecordingNotifier notifier{&std::cerr, &clock};
    // The offer to remember a typed login takes its answer from the boxes' queue.
    brannoc::QueuedLoginOfferBar loginOffer{&dialogs.answers, &std::cerr};
    // Each notice of the unit files bar is a line on standard error.
    brannoc::RecordingUnitFilesBar unitFilesBar{&std::cerr};
    brannoc::SessionState session;
    HeadlessWindow window;
};

// Runs a window command; false when there is no such command.
bool RunCommandStep(HeadlessRun& run, const std::string& command) {
    const std::size_t shown = run.browser.navigations.size();
    const std::string statusBefore = run.view.status;
    if (!brannoc::RunWindowCommand(run.session, run.window, command)) {
        std::cerr << "brannoc-cli: no such command " << command << "\n";
        return false;
    }
    if (run.view.status != statusBefore) {
        std::cerr << "[lblStatus] " << run.view.status << "\n";
    }
    // Where the command sent the browser (the History page, a go-to page).
    for (std::size_t n = shown; n < run.browser.navigations.size(); ++n) {
        std::cerr << "[brannoc-cli] the browser goes to " << run.browser.navigations[n] << "\n";
    }
    return true;
}

// The page in view asks for a new window at the player's click; where it went is said.
void RunNewWindowStep(HeadlessRun& run, const std::string& address) {
    const std::size_t shown = run.browser.navigations.size();
    brannoc::OpenNewWindow(run.session, address, true);
    std::cerr << "[lblStatus] " << run.view.status << "\n";
    for (std::size_t n = shown; n < run.browser.navigations.size(); ++n) {
        std::cerr << "[brannoc-cli] the browser goes to " << run.browser.navigations[n] << "\n";
    }
}

// A login typed into the page and sent, as the page script reports it. It waits for the next
// page step, the game's answer, which decides whether the bar asks about it.
void RunTypedLoginStep(HeadlessRun& run, const brannoc::TypedLogin& typed) {
    if (!brannoc::OnLoginSent(run.session, typed)) {
        std::cerr << "[brannoc-cli] no offer to remember the login of " << typed.name << "\n";
    }
}

// What a page made of the login sent before it; the login bar's answer, when one was queued,
// is given at once.
void TellSentLoginFate(HeadlessRun& run, const std::string& name, std::size_t questionsBefore) {
    if (run.loginOffer.questions.size() == questionsBefore) {
        std::cerr << "[brannoc-cli] no offer to remember the login of " << name
                  << ": the game did not let the mage in\n";
        return;
    }
    if (const std::optional<brannoc::LoginOfferAnswer> answer = run.loginOffer.TakeAnswer()) {
        brannoc::AnswerLoginOffer(run.session, *answer);
        std::cerr << "[lblStatus] " << run.view.status << "\n";
    }
}

// The fills asked for the page, one line each; a password shows only as its length.
void TellInputFills(HeadlessRun& run, std::size_t fillsBefore) {
    for (std::size_t n = fillsBefore; n < run.browser.fills.size(); ++n) {
        const brannoc::InputFill& fill = run.browser.fills[n];
        std::cerr << "[Fill] input " << fill.inputIndex << " (" << fill.inputType
                  << ") of a form posting to " << fill.formHost << ": "
                  << (fill.inputType == "password"
                          ? std::to_string(fill.value.size()) + " characters"
                          : fill.value)
                  << "\n";
    }
}

// The resulting page into the output folder; false when it can't be written.
bool WriteOutPage(HeadlessRun& run, const std::string& outDir, const std::string& file) {
    const fs::path out = brannoc::NativePath(outDir) / brannoc::NativePath(file).filename();
    std::ofstream stream(out, std::ios::binary | std::ios::trunc);
    // Filled-in logins are never in the page text: they go to the inputs as properties.
    stream << run.browser.body;
    if (!stream) {
        std::cerr << "brannoc-cli: cannot write " << brannoc::PathText(out) << "\n";
        return false;
    }
    return true;
}

// The navigation to the step's address, then its page loaded; false when the output can't be
// written.
bool RunPageStep(HeadlessRun& run, const brannoc::cli::ReplayStep& step, const std::string& body,
                 const std::string& outDir) {
    bool cancel = false;
    brannoc::BeforeNavigate2(run.session, step.address, cancel);
    if (cancel) {
        std::cerr << "[brannoc-cli] navigation to " << step.address << " was cancelled\n";
        return true;
    }
    run.browser.body = body;
    run.browser.currentAddress = step.address;
    const int barsShown = run.view.recordsProblemShown;
    const std::string sentName = run.session.sentLogin ? run.session.sentLogin->login.name : "";
    const bool loginSent = run.session.sentLogin != nullptr;
    const std::size_t questions = run.loginOffer.questions.size();
    const std::size_t fills = run.browser.fills.size();
    brannoc::DocumentComplete(run.session, step.address);
    TellInputFills(run, fills);
    if (loginSent) {
        TellSentLoginFate(run, sentName, questions);
    }
    std::cerr << "[lblProgStatus] " << run.view.progStatus << "\n";
    if (run.view.recordsProblemShown != barsShown) {
        // One line of standard error for each line of the bar.
        std::string lines = run.view.recordsProblem;
        for (std::size_t end = lines.find('\n'); end != std::string::npos;
             end = lines.find('\n', end + 11)) {
            lines.insert(end + 1, "[Records] ");
        }
        std::cerr << "[Records] " << lines << "\n";
    }
    if (outDir.empty()) {
        std::cout << run.browser.body << "\n";
        return true;
    }
    return WriteOutPage(run, outDir, step.text);
}

// The closing records (the history) and any kept ones written; each that can't be is named
// with its reason, and the run ends with kRecordsUnwritten.
int CloseRun(HeadlessRun& run) {
    brannoc::WriteClosingRecords(run.session);
    const std::vector<brannoc::RecordKeeper::KeptRecord> kept = run.session.records.Kept();
    for (const brannoc::RecordKeeper::KeptRecord& record : kept) {
        std::cerr << "brannoc-cli: could not write " << record.path << ": " << record.failure
                  << "\n";
    }
    return kept.empty() ? 0 : kRecordsUnwritten;
}

int Replay(const brannoc::cli::ReplayOptions& options) {
    using brannoc::cli::ReplayStep;
    std::vector<std::string> bodies;
    if (!ReadPageFiles(options, bodies)) {
        return 1;
    }
    const std::string dataDir =
        options.dataDir.empty() ? brannoc::cli::DefaultDataFolder() : options.dataDir;
    if (!UsableFolder(dataDir, "data folder") ||
        (!options.outDir.empty() && !UsableFolder(options.outDir, "output folder"))) {
        return 1;
    }

    // Two programs on one data folder would write the same records twice.
    std::optional<brannoc::FolderLock> lock;
    try {
        lock.emplace(dataDir);
    } catch (const brannoc::Failure& failure) {
        std::cerr << "brannoc-cli: cannot use data folder " << dataDir << ": "
                  << failure.description() << "\n";
        return 1;
    }
    if (!lock->Held()) {
        std::cerr << "brannoc-cli: the data folder " << dataDir
                  << " is in use by another Brannoc; close it, or give another folder with "
                     "--data-dir\n";
        return kFolderInUse;
    }

    HeadlessRun run(options, dataDir);
    brannoc::BindSessionHooks(run.session);
    brannoc::StartUp(run.session);
    if (!run.view.status.empty()) {
        // What start-up did on its own, such as the first start's download of the unit files.
        std::cerr << "[lblStatus] " << run.view.status << "\n";
    }
    for (std::size_t i = 0; i < options.steps.size(); ++i) {
        const ReplayStep& step = options.steps[i];
        if (step.kind == ReplayStep::Kind::Answer) {
            run.dialogs.answers.push_back(step.text);
        } else if (step.kind == ReplayStep::Kind::Command) {
            if (!RunCommandStep(run, step.text)) {
                return 2;
            }
        } else if (step.kind == ReplayStep::Kind::TypedLogin) {
            RunTypedLoginStep(run, step.typed);
        } else if (step.kind == ReplayStep::Kind::NewWindow) {
            RunNewWindowStep(run, step.address);
        } else if (!RunPageStep(run, step, bodies[i], options.outDir)) {
            return 1;
        }
    }
    return CloseRun(run);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args = brannoc::cli::ProgramArguments(argc, argv);
    if (args.empty() || args.front() == "--help" || args.front() == "-h") {
        std::cerr << Usage();
        return args.empty() ? 2 : 0;
    }
    if (args.front() == "--version" || args.front() == "-v") {
        std::cout << "brannoc-cli " << brannoc::kBrannocVersion << "\n";
        return 0;
    }
    if (args.front() == "check") {
        return brannoc::cli::RunCheck({args.begin() + 1, args.end()});
    }
    if (args.front() != "replay") {
        std::cerr << "brannoc-cli: unknown command " << args.front() << "\n" << Usage();
        return 2;
    }
    std::string error;
    const auto options = brannoc::cli::ParseReplayOptions({args.begin() + 1, args.end()}, error);
    if (!options) {
        std::cerr << "brannoc-cli: " << error << "\n" << Usage();
        return 2;
    }
    return Replay(*options);
}
