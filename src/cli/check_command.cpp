/*
 * Implements the "check" command. It parses the options, gathers the saved page copies of each
 * folder, and makes a fresh temporary data folder that holds copies of the unit files. It then
 * builds an offline session whose platform services are all in memory or recording. Each page is
 * passed through the same navigation hooks the window would call, one row is printed per
 * page-check result, and the page checks report is optionally written. The exit code is 2 for bad
 * usage, an unreadable folder or an unwritable report, 1 when a feature was not added, and 0
 * otherwise.
 */
#include "cli/check_command.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <random>

#include "cli/replay_options.h"
#include "encyclopedia/unit_database.h"
#include "files/file_encoding.h"
#include "files/path_text.h"
#include "headless/headless_platform.h"
#include "headless/queued_login_offer_bar.h"
#include "shell/navigation.h"
#include "shell/page_checks.h"
#include "shell/page_checks_view.h"
#include "shell/page_pipeline.h"
#include "shell/session_state.h"
#include "shell/startup.h"
#include "system/system_clock.h"

namespace brannoc::cli {

const char* const kCheckSynopsis =
    "       brannoc-cli check [--units DIR] [--game-domain D] [--report FILE] FOLDER...\n";
const char* const kCheckUsage =
    "  check runs every page handler over the saved page copies in each FOLDER (an EveryPage\n"
    "  folder, or any folder of *.htm named like them: report.cgi.htm) and prints a row per\n"
    "  page and feature: added, or what it could not find. Nothing of the player's changes:\n"
    "  the run has a data folder of its own. Exit code 1 when a feature was not added.\n"
    "  --units DIR      where the unit files are (default: the data folder)\n"
    "  --report FILE    the page checks report, with the failing pages' copies, into FILE\n";

namespace {

namespace fs = std::filesystem;

// An empty string stands for an option that was not given.
struct CheckOptions {
    std::string units;
    std::string gameDomain;
    std::string report;
    std::vector<std::string> folders;
};

// An option that takes a value but comes last, an unknown "--" word, or no folder at all gives
// nullopt. A repeated option keeps its last value. For example, {"--units", "u", "a", "b"} gives
// the units folder "u" and the folders a and b.
std::optional<CheckOptions> ParseCheckOptions(const std::vector<std::string>& args) {
    CheckOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string* const value = arg == "--units"         ? &options.units
                                   : arg == "--game-domain" ? &options.gameDomain
                                   : arg == "--report"      ? &options.report
                                                            : nullptr;
        if (value != nullptr) {
            if (i + 1 == args.size()) {
                return std::nullopt;
            }
            *value = args[++i];
        } else if (arg.starts_with("--")) {
            return std::nullopt;
        } else {
            options.folders.push_back(arg);
        }
    }
    if (options.folders.empty()) {
        return std::nullopt;
    }
    return options;
}

// A data folder of the run's own, gone with it.
class ThrowawayFolder {
  public:
    ThrowawayFolder() {
        std::random_device random;
        const fs::path base = fs::temp_directory_path();
        // create_directory returns false for a name that already exists, so an existing folder is
        // never taken over; after 100 such names the constructor fails.
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            const fs::path candidate = base / ("brannoc-check-" + std::to_string(random()));
            if (fs::create_directory(candidate)) {
                path_ = candidate;
            }
        }
        if (path_.empty()) {
            throw fs::filesystem_error("no folder for the check", base, std::error_code());
        }
    }
    // Errors are swallowed so that the destructor never throws; the whole tree goes with the
    // folder.
    ~ThrowawayFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    // A copy would remove the same folder twice.
    ThrowawayFolder(const ThrowawayFolder&) = delete;
    ThrowawayFolder& operator=(const ThrowawayFolder&) = delete;
    // Ending with "/", as the program names folders.
    std::string Text() const { return PathText(path_) + "/"; }

  private:
    fs::path path_;
};

// The platform of the check: nothing reaches the network, the desktop or the player's settings.
struct CheckRun {
    // The session gets references to the members above it. It is declared last, so they are all
    // built before it.
    CheckRun(const CheckOptions& options, const std::string& dataFolder)
        : session(PlatformServices{browser, dialogs, settings, secrets, http, shell, clock, events,
                                   view, notifier, loginOffer, unitFilesBar},
                  SettingsOf(options), dataFolder) {
        // No download of missing unit files: the pages that need them are not checked.
        dialogs.yesNoAnswer = MessageResult::No;
    }
    // Default settings, with only the game domain replaced when one was given.
    static ProgramSettings SettingsOf(const CheckOptions& options) {
        ProgramSettings programSettings;
        if (!options.gameDomain.empty()) {
            programSettings.GameDomain = options.gameDomain;
        }
        return programSettings;
    }

    MemoryBrowser browser;
    RecordingDialogs dialogs;
    MemorySettings settings;
    MemorySecretStore secrets;
    OfflineHttpClient http;
    HeadlessShell shell;
    SystemClock clock;
    NoEventPump events;
    MemoryWindowView view;
    RecordingNotifier notifier;
    QueuedLoginOfferBar loginOffer;
    RecordingUnitFilesBar unitFilesBar;
    SessionState session;
};

// Each copy failure, such as a missing unit file, is ignored; the pages needing that file then go
// unchecked.
void CopyUnitFiles(const std::string& from, const std::string& to) {
    for (const char* name : UnitFileNames) {
        std::error_code ignored;
        fs::copy_file(NativePath(from) / name, NativePath(to) / name, ignored);
    }
}

// The page copies of the folders: the main menu of each first, as it names the mage the
// other pages belong to, then the rest by name.
std::optional<std::vector<fs::path>> PageCopies(const std::vector<std::string>& folders) {
    // Only the top level of each folder is read, and only regular files whose extension is exactly
    // ".htm". Folders keep the order they were given in, and a name found in two folders appears
    // twice.
    std::vector<fs::path> pages;
    for (const std::string& folder : folders) {
        std::error_code ec;
        std::vector<fs::path> inFolder;
        for (const auto& entry : fs::directory_iterator(NativePath(folder), ec)) {
            if (entry.is_regular_file() && entry.path().extension() == ".htm") {
                inFolder.push_back(entry.path());
            }
        }
        // A folder that can't be listed ends the whole command before any temporary folder exists.
        if (ec) {
            std::cerr << "brannoc-cli: cannot read the folder " << folder << "\n";
            return std::nullopt;
        }
        std::ranges::sort(inFolder, [](const fs::path& a, const fs::path& b) {
            const bool aMenu = a.filename() == "mainmenu.cgi.htm";
            const bool bMenu = b.filename() == "mainmenu.cgi.htm";
            // The main menu sorts before everything else; all other pages sort by file name.
            return aMenu != bMenu ? aMenu : a.filename() < b.filename();
        });
        pages.insert(pages.end(), inFolder.begin(), inFolder.end());
    }
    return pages;
}

std::string ReadPage(const fs::path& path) {
    // A file that can't be opened reads as empty text.
    std::ifstream in(path, std::ios::binary);
    return DecodeText(std::string(std::istreambuf_iterator<char>(in), {}));
}

// One row: the page, the feature, "added" or what it could not find.
void PrintRow(const std::string& page, const PageCheckResult& result) {
    std::string feature(FeatureName(result.feature));
    std::cout << page << "  " << feature << "  "
              << (result.added ? "added" : "not added: " + result.missing) << "\n";
}

bool CheckPages(CheckRun& run, const std::vector<fs::path>& pages) {
    bool allAdded = true;
    for (const fs::path& path : pages) {
        const std::string name = PathText(path.filename());
        // The copy's name is the page's key: "report.cgi.htm" for ".../cgi-bin/report.cgi".
        const std::string address = run.session.CgiBaseUrl + name.substr(0, name.size() - 4);
        const std::size_t before = run.session.pageChecks.ResultCount();
        // As the window would: the navigation names the server, whose rates the pages need.
        bool cancel = false;
        // Runs before the body is set, as in a real navigation. The cancel answer is not used.
        BeforeNavigate2(run.session, address, cancel);
        run.browser.body = ReadPage(path);
        run.browser.currentAddress = address;
        DocumentComplete(run.session, address);
        const auto& recent = run.session.pageChecks.Recent();
        // Capped by the size of Recent, so that the iterator never goes before its start even when
        // more results were counted than are kept.
        const std::size_t added =
            std::min(run.session.pageChecks.ResultCount() - before, recent.size());
        // Prints only the results this page added, the newest last.
        for (auto result = recent.end() - static_cast<std::ptrdiff_t>(added);
             result != recent.end(); ++result) {
            PrintRow(PathText(path), *result);
            allAdded = allAdded && result->added;
        }
    }
    return allAdded;
}

}  // namespace

int RunCheck(const std::vector<std::string>& args) {
    const std::optional<CheckOptions> options = ParseCheckOptions(args);
    if (!options) {
        std::cerr << "usage:\n" << kCheckSynopsis << kCheckUsage;
        return 2;
    }
    // Pages are gathered before the temporary folder is made, so a bad folder leaves nothing
    // behind.
    const std::optional<std::vector<fs::path>> pages = PageCopies(options->folders);
    if (!pages) {
        return 2;
    }
    const ThrowawayFolder data;
    CopyUnitFiles(options->units.empty() ? DefaultDataFolder() : options->units, data.Text());
    CheckRun run(*options, data.Text());
    // Hooks are bound before StartUp, and both come before the first page.
    BindSessionHooks(run.session);
    StartUp(run.session);
    const bool allAdded = CheckPages(run, *pages);
    if (!options->report.empty()) {
        std::ofstream report(NativePath(options->report), std::ios::binary | std::ios::trunc);
        // Written while the temporary folder still exists, since the report is given its path.
        report << PageChecksReport(run.session.pageChecks, run.clock,
                                   run.session.settings.GameDomain, data.Text());
        // Checked after writing, so that a failure to open or to write both end with code 2.
        if (!report) {
            std::cerr << "brannoc-cli: cannot write " << options->report << "\n";
            return 2;
        }
    }
    return allAdded ? 0 : 1;
}

}  // namespace brannoc::cli
