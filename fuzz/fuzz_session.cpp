/*
 * Gives the fuzz targets a scratch folder, a ready session and the checks they share. Scratch
 * makes, once per process, a temp folder named by process id with a "data" folder in it, and
 * DataFolder is that data path. A FuzzSession builds its session from its own members as platform
 * services, starts it up and hands it the demo units, which are loaded once per process. Its
 * destructor removes MageRecords, so records from one input do not reach the next. Check aborts on
 * a broken invariant, and the walk and log checks build on it.
 */
#include "fuzz_session.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "encyclopedia/unit_database.h"
#include "files/text_file.h"
#include "shell/contexts.h"
#include "shell/page_checks.h"
#include "shell/startup.h"

namespace brannoc::fuzz {

namespace fs = std::filesystem;

namespace {

// The lambda runs once per process on the first call. The process id in the name keeps parallel
// fuzz processes apart, remove_all clears what an earlier process with the same id left, and the
// trailing "/" lets callers append names directly.
const std::string& Scratch() {
    static const std::string scratch = [] {
        const fs::path path =
            fs::temp_directory_path() / ("brannoc-fuzz-" + std::to_string(::getpid()));
        fs::remove_all(path);
        fs::create_directories(path / "data");
        return path.string() + "/";
    }();
    return scratch;
}

// The demo's units, read once: a session gets them without reading six files per input.
const std::vector<UnitRecord>& DemoUnits() {
    // The units are loaded from BRANNOC_DEMO_DATA_DIR with dialogs that only record and with no
    // event pump, and each session gets a copy of the vector.
    static const std::vector<UnitRecord> units = [] {
        std::vector<UnitRecord> loaded;
        const std::string folder = std::string(BRANNOC_DEMO_DATA_DIR) + "/";
        RecordingDialogs quiet;
        NoEventPump none;
        LoadUnits(UnitLoadContext{loaded, folder, quiet, none});
        return loaded;
    }();
    return units;
}

}  // namespace

const std::string& DataFolder() {
    static const std::string data = Scratch() + "data/";
    return data;
}

// session is built from references to the other members. Members are constructed in declaration
// order, so those members must be declared before session.
FuzzSession::FuzzSession()
    : session(PlatformServices{browser, dialogs, settings, secrets, http, shell, clock, events,
                               window, notifier, loginOffer, unitFilesBar},
              ProgramSettings{
                  "quorvel-game.net", "help@example.org", "https://companion.example.org/", {}},
              DataFolder()) {
    BindSessionHooks(session);
    StartUp(session);
    session.Units = DemoUnits();
    // Clearing the messages startup left means checks on dialogs see only what the input caused.
    dialogs.messages.clear();
}

FuzzSession::~FuzzSession() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing when the folder is already gone.
    fs::remove_all(DataFolder() + "MageRecords", ignored);
}

// Walks the whole data folder and collects the path and full content of each Error.txt. A walk
// error ends the loop and returns what was found so far.
std::vector<std::pair<std::string, std::string>> FuzzSession::ErrorLogs() const {
    std::vector<std::pair<std::string, std::string>> logs;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(DataFolder(), ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().filename() == "Error.txt") {
            std::ifstream in(it->path(), std::ios::binary);
            logs.emplace_back(it->path().string(), std::string(std::istreambuf_iterator<char>(in),
                                                               std::istreambuf_iterator<char>()));
        }
    }
    return logs;
}

void Check(bool holds, std::string_view what) {
    if (!holds) {
        std::fprintf(stderr, "invariant broken: %.*s\n", static_cast<int>(what.size()),
                     what.data());
        // Aborting makes the fuzzer count the input as a crash and keep it, with the message
        // printed before.
        std::abort();
    }
}

namespace {

// "(#" may stand anywhere and ")" must end the name, so "Dornwick(#347)" matches.
bool IsMageFolderName(const std::string& name) {
    return name.find("(#") != std::string::npos && name.ends_with(")");
}

// Whether parts, below a mage's folder, name what the program keeps there: files, and the
// three sub-folders with files only.
bool IsInMageFolder(const std::vector<std::string>& parts, std::size_t from, bool isFolder) {
    // depth counts the parts below the mage folder: 0 is the folder itself, 1 is a file or one of
    // the three sub-folders, 2 is a file in one of them, and anything deeper is refused.
    const std::size_t depth = parts.size() - from;
    const auto isSub = [&](std::size_t at) {
        return parts[at] == "EveryPage" || parts[at] == "Offense" || parts[at] == "Defense";
    };
    switch (depth) {
        case 0:
            return isFolder;
        case 1:
            return !isFolder || isSub(from);
        case 2:
            return !isFolder && isSub(from);
        default:
            return false;
    }
}

// Whether an entry at this place of the data folder is one the program makes: "servers.htm",
// the records root with its files, its "EveryPage", a folder per server and in it the mage
// folders ("Name(#Number)", straight in the root while no server is known) with their files.
bool IsInItsPlace(const fs::path& relative, bool isFolder) {
    std::vector<std::string> parts;
    for (const auto& part : relative) {
        parts.push_back(part.string());
    }
    // The relative path of a walked entry has at least one part, so front() is always there.
    const std::string& top = parts.front();
    if (top == "servers.htm") {
        return parts.size() == 1 && !isFolder;
    }
    // The copy of the last page a feature failed on, under the feature's own name.
    for (std::size_t feature = 0; feature < kPageFeatureCount; ++feature) {
        if (top ==
            "PageCheck-" + std::string(FeatureSlug(static_cast<PageFeature>(feature))) + ".htm") {
            return parts.size() == 1 && !isFolder;
        }
    }
    if (top == "EveryPage") {
        return parts.size() == 1 ? isFolder : parts.size() == 2 && !isFolder;
    }
    // MageRecords itself and every entry directly in it pass. Any other top name not matched above
    // fails here.
    if (top != "MageRecords" || parts.size() <= 2) {
        return top == "MageRecords";
    }
    // A mage folder straight under MageRecords, as used while no server is known.
    if (IsMageFolderName(parts[1])) {
        return IsInMageFolder(parts, 2, isFolder);
    }
    if (parts[1] == "EveryPage") {
        return parts.size() == 3 && !isFolder;
    }
    // Otherwise parts[1] is taken as a server folder, and parts[2] must be a mage folder.
    return IsMageFolderName(parts[2]) && IsInMageFolder(parts, 3, isFolder);
}

}  // namespace

void CheckNothingOutsideTheDataFolder() {
    // The scratch folder may hold nothing but "data".
    for (const auto& entry : fs::directory_iterator(Scratch())) {
        Check(entry.path().filename() == "data",
              "a file outside the data folder: " + entry.path().string());
    }
    // The whole tree: a name that reached out of its folder shows up at a place of its own.
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(DataFolder(), ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path relative = it->path().lexically_relative(DataFolder());
        Check(!it->is_symlink(), "a link in the data folder: " + relative.string());
        Check(IsInItsPlace(relative, it->is_directory()),
              "a file out of its place in the data folder: " + relative.string());
    }
    // A walk stopped by an error also fails, so entries left unvisited cannot pass unseen.
    Check(!ec, "the data folder can't be walked: " + ec.message());
}

// after must begin with before. Each added entry must end in CR LF CR LF and hold no byte below
// 0x20 and no 0x7F, so a CR LF inside an entry fails; "x\r\n\r\n" passes.
void CheckOneEntryLines(std::string_view before, std::string_view after) {
    Check(after.substr(0, before.size()) == before, "the error log was not only appended to");
    std::string_view added = after.substr(before.size());
    while (!added.empty()) {
        const auto end = added.find("\r\n\r\n");
        Check(end != std::string_view::npos, "an error entry without its line end");
        const std::string_view line = added.substr(0, end);
        for (const char c : line) {
            Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F,
                  "a control character in an error entry");
        }
        added.remove_prefix(end + 4);
    }
}

// Splits at NUL bytes into exactly parts pieces. The last piece takes the rest, further NULs
// included, and missing pieces are empty, so "a\0b" with 3 parts gives "a", "b" and "".
std::vector<std::string> Pieces(const std::uint8_t* data, std::size_t size, std::size_t parts) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (pieces.size() + 1 < parts) {
        const auto nul = input.find('\0', start);
        if (nul == std::string_view::npos) {
            break;
        }
        pieces.emplace_back(input.substr(start, nul - start));
        start = nul + 1;
    }
    pieces.emplace_back(input.substr(std::min(start, input.size())));
    pieces.resize(parts);
    return pieces;
}

}  // namespace brannoc::fuzz
