// Encyclopedia pages and the files made of them: links and records of any page refuse only
// with a Failure, a record written reads back item for item up to its own end, and the spell
// and building tables load from any file without failing.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include "encyclopedia/encyclopedia_fetch.h"
#include "encyclopedia/encyclopedia_file_reader.h"
#include "encyclopedia/encyclopedia_tables.h"
#include "fuzz_session.h"
#include "text/failure.h"
#include "text/html_text.h"

using namespace brannoc;

namespace {

// A quoted line holds any item but one with a quote or a line end: the file format has no way
// to write those, so such records are left out of the check.
bool FitsALine(std::string_view item) {
    return item.find_first_of("\"\r\n") == std::string_view::npos;
}

// The record of a page, read as the unit loader reads it: item by item up to the first "END".
// It must give the title and every text item, none lost and none split off.
void CheckRecordReadsBack(const std::string& page, const std::string& title,
                          const std::string& stop) {
    const std::string record = PageRecord(page, title, stop);
    std::vector<std::string> expected{title};
    const std::vector<std::string> items = ExtractTextItems(page, title, stop);
    expected.insert(expected.end(), items.begin(), items.end());
    if (!std::all_of(expected.begin(), expected.end(), FitsALine)) {
        return;
    }
    EncyclopediaFileReader reader(record);
    for (const std::string& item : expected) {
        fuzz::Check(!reader.AtEnd(), "a record ended before its last item");
        const std::string read = reader.ReadItem();
        fuzz::Check(read == EscapedItem(item), "an item read back differently");
        fuzz::Check(read != kRecordEnd, "an item ended its record early");
    }
    fuzz::Check(!reader.AtEnd() && reader.ReadItem() == kRecordEnd, "a record without its end");
    fuzz::Check(reader.AtEnd(), "a record with more after its end");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto pieces = fuzz::Pieces(data, size, 3);
    try {
        ListLinks(pieces[0], pieces[1], pieces[2]);
    } catch (const Failure&) {
    }
    try {
        CheckRecordReadsBack(pieces[0], pieces[1], pieces[2]);
    } catch (const Failure&) {
    }
    const std::string name = EncyclopediaFileName(pieces[1], "Units.txt");
    fuzz::Check(name.find('/') == std::string::npos, "a file name that leaves its folder");

    static const std::string folder = fuzz::DataFolder() + "EveryPage/";
    std::filesystem::create_directories(folder);
    for (const char* file : SpellFileNames) {
        std::ofstream(folder + file, std::ios::binary | std::ios::trunc) << pieces[0];
    }
    std::ofstream(folder + BuildingFileName, std::ios::binary | std::ios::trunc) << pieces[0];
    RecordingDialogs dialogs;
    NoEventPump events;
    std::vector<SpellRow> spells;
    std::vector<BuildingRow> buildings;
    try {
        LoadSpells(TableLoadContext<SpellRow>{spells, folder, dialogs, events});
        LoadBuildings(TableLoadContext<BuildingRow>{buildings, folder, dialogs, events});
    } catch (...) {
        fuzz::Check(false, "a table load threw");
    }
    return 0;
}
