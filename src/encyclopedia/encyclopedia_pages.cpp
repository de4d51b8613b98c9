/*
 * Writes the five encyclopedia pages into the program folder. Each kind's page info is looked up
 * from a fixed table indexed by the kind. EncyclopediaFilesPresent decides whether the loaders run
 * at all. TableOf reads the files into a table while the window's events are pumped at most about
 * every 100 ms. WriteEncyclopediaPage then adds a download hint when files are missing, saves the
 * page and reports its row count.
 */
#include "encyclopedia/encyclopedia_pages.h"

#include <array>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <vector>

#include "encyclopedia/encyclopedia_tables.h"
#include "encyclopedia/encyclopedia_tables_of.h"
#include "encyclopedia/entry_files.h"
#include "encyclopedia/unit_database.h"
#include "files/path_text.h"
#include "files/text_file.h"

namespace brannoc {

namespace {

// Kept in the enum's order: EncyclopediaPageOf indexes this array by the kind's value, so
// reordering either one shows the wrong page for a kind.
constexpr std::array<EncyclopediaPageInfo, 5> kPages = {{
    {EncyclopediaKind::Units, "Units", "UnitsTable.html", "Get Units", "mnuGetUnits"},
    {EncyclopediaKind::Spells, "Spells", "SpellsTable.html", "Get Spells", "mnuGetSpells"},
    {EncyclopediaKind::Buildings, "Buildings", "BuildingsTable.html", "Get Buildings",
     "mnuGetBuildings"},
    {EncyclopediaKind::Items, "Items", "ItemsTable.html", "Get Items", "mnuGetItems"},
    {EncyclopediaKind::Heroes, "Heroes", "HeroesTable.html", "Get Heros", "mnuGetHeros"},
}};

// Items and heroes are read from every file ending in these suffixes, so presence means at least
// one such file.
constexpr const char* kItemSuffix = "Items.txt";
constexpr const char* kHeroSuffix = "Heros.txt";

// The error_code overload keeps this from throwing; a path that is missing, unreadable or not a
// regular file is reported as false.
bool IsFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(NativePath(path), error);
}

// An empty list of names counts as all present.
template <typename Names>
bool AllFiles(const Names& names, const std::string& folder) {
    for (const char* name : names) {
        if (!IsFile(folder + name)) {
            return false;
        }
    }
    return true;
}

// The window's events a few times a second rather than after each item: the window stays
// responsive, and thousands of units are read without a round of its events per item.
class NowAndThen : public EventPump {
  public:
    // last_ starts at construction, so no events are pumped during the first 100 ms of a load.
    explicit NowAndThen(EventPump& events) : events_(events) {}
    void ProcessPendingEvents() override {
        const auto now = std::chrono::steady_clock::now();
        if (now - last_ >= std::chrono::milliseconds(100)) {
            events_.ProcessPendingEvents();
            // Timed again after pumping, so the time spent in the window's handlers doesn't
            // shorten the next wait.
            last_ = std::chrono::steady_clock::now();
        }
    }

  private:
    EventPump& events_;
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

// With present false no loader runs and the kind's table comes back with headings but no rows.
EncyclopediaTable TableOf(const EncyclopediaPageContext& page, EncyclopediaKind kind,
                          bool present) {
    NowAndThen events(page.events);
    // The loaders get the throttled pump instead of page.events; events lives until TableOf
    // returns, as long as any loader holds the reference.
    const EncyclopediaPageContext context{page.ProgramFolder, page.dialogs, events};
    const std::string& folder = context.ProgramFolder;
    switch (kind) {
        case EncyclopediaKind::Units: {
            std::vector<UnitRecord> units;
            if (present) {
                LoadUnits({units, folder, context.dialogs, context.events});
            }
            // The loader starts from one empty record: files without a unit leave it alone.
            if (units.size() == 1 && units.front() == UnitRecord{}) {
                // Cleared so the single default record isn't shown as a row on a page whose files
                // held no unit.
                units.clear();
            }
            return UnitsTable(units);
        }
        case EncyclopediaKind::Spells: {
            std::vector<SpellRow> spells;
            if (present) {
                LoadSpells({spells, folder, context.dialogs, context.events});
            }
            return SpellsTable(spells);
        }
        case EncyclopediaKind::Buildings: {
            std::vector<BuildingRow> buildings;
            if (present) {
                LoadBuildings({buildings, folder, context.dialogs, context.events});
            }
            return BuildingsTable(buildings);
        }
        case EncyclopediaKind::Items:
            return EntriesTable("Items", present ? ReadEntryRecords(folder, kItemSuffix)
                                                 : std::vector<EntryRecord>{});
        case EncyclopediaKind::Heroes:
            // Heroes are handled after the switch so that every path returns a table.
            break;
    }
    return EntriesTable(
        "Heroes", present ? ReadEntryRecords(folder, kHeroSuffix) : std::vector<EntryRecord>{});
}

}  // namespace

std::span<const EncyclopediaPageInfo> EncyclopediaPages() {
    return kPages;
}

const EncyclopediaPageInfo& EncyclopediaPageOf(EncyclopediaKind kind) {
    // The kind must be one of the five enumerators; any other value indexes past the array.
    return kPages[static_cast<std::size_t>(kind)];
}

// For example, a unit's address is kServedDataAddress, then "UnitsTable.html", "#" and the unit's
// EntryAnchor id.
std::string UnitRowAddress(std::string_view unitName) {
    return std::string(kServedDataAddress) + EncyclopediaPageOf(EncyclopediaKind::Units).pageName +
           "#" + EntryAnchor(kUnitAnchorPrefix, unitName);
}

bool EncyclopediaFilesPresent(EncyclopediaKind kind, const std::string& folder) {
    switch (kind) {
        case EncyclopediaKind::Units:
            return AllFiles(UnitFileNames, folder);
        case EncyclopediaKind::Spells:
            return AllFiles(SpellFileNames, folder);
        case EncyclopediaKind::Buildings:
            return IsFile(folder + BuildingFileName);
        case EncyclopediaKind::Items:
            return !SectionFileNames(folder, kItemSuffix).empty();
        case EncyclopediaKind::Heroes:
            break;
    }
    return !SectionFileNames(folder, kHeroSuffix).empty();
}

bool EncyclopediaPageWritten(EncyclopediaKind kind, const std::string& folder) {
    return IsFile(folder + EncyclopediaPageOf(kind).pageName);
}

// The files are checked before TableOf runs, so missing files produce an empty page, not a loader
// warning for each file.
std::size_t WriteEncyclopediaPage(const EncyclopediaPageContext& context, EncyclopediaKind kind) {
    const EncyclopediaPageInfo& info = EncyclopediaPageOf(kind);
    const bool present = EncyclopediaFilesPresent(kind, context.ProgramFolder);
    EncyclopediaTable table = TableOf(context, kind, present);
    if (!present) {
        // For Units this reads: The Units files are not downloaded yet. Download them with the
        // command "Get Units" (mnuGetUnits).
        table.missingText = std::string("The ") + info.title +
                            " files are not downloaded yet. Download them with the command \"" +
                            info.download + "\" (" + info.downloadName + ").";
    }
    SaveTextFile(EncyclopediaPage(table), info.pageName, context.ProgramFolder,
                 context.ProgramFolder);
    // Zero whenever the files were missing.
    return table.rows.size();
}

}  // namespace brannoc
