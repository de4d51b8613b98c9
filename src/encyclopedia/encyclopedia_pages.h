#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "platform/dialogs.h"
#include "platform/services.h"

namespace brannoc {

enum class EncyclopediaKind { Units, Spells, Buildings, Items, Heroes };

// One kind's page in the data folder and the download that writes its files.
struct EncyclopediaPageInfo {
    EncyclopediaKind kind;
    const char* title;         // "Units"
    const char* pageName;      // "UnitsTable.html"
    const char* download;      // "Get Units": the command that downloads the files
    const char* downloadName;  // "mnuGetUnits"
};

// The five kinds, in the order of the Navigate menu.
std::span<const EncyclopediaPageInfo> EncyclopediaPages();
const EncyclopediaPageInfo& EncyclopediaPageOf(EncyclopediaKind kind);

// Where the window shows the data folder's pages: a game page's link to a page of Brannoc's
// goes there, and the window tells the core the page's file address.
inline constexpr const char* kServedDataAddress = "brannoc://data/";

// The served address of a unit's row on the units page: its id from the name (EntryAnchor),
// so that no text of a page or file becomes more than a fragment of letters and digits.
std::string UnitRowAddress(std::string_view unitName);

// Whether the files of the kind are in folder: every unit or spell file, the building file,
// any item or hero file.
bool EncyclopediaFilesPresent(EncyclopediaKind kind, const std::string& folder);

// Whether the kind's page is in folder.
bool EncyclopediaPageWritten(EncyclopediaKind kind, const std::string& folder);

// What the pages are written from: the data folder with the files, and what the loaders show
// and run meanwhile.
struct EncyclopediaPageContext {
    const std::string& ProgramFolder;
    Dialogs& dialogs;
    EventPump& events;
};

// Reads the kind's files with their loaders and writes the kind's page into the folder; the
// number of rows. Without the files the page is written empty and names the command that
// downloads them. A file that can't be read is told as its loader tells it; a failure to
// write the page passes to the caller.
std::size_t WriteEncyclopediaPage(const EncyclopediaPageContext& context, EncyclopediaKind kind);

}  // namespace brannoc
