// Encyclopedia pages and the files made of them: links and records of any page refuse only
// with a Failure, and the spell and building tables load from any file without failing.
#include <filesystem>
#include <fstream>

#include "encyclopedia/encyclopedia_fetch.h"
#include "encyclopedia/encyclopedia_tables.h"
#include "fuzz_session.h"
#include "text/failure.h"

using namespace brannoc;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto pieces = fuzz::Pieces(data, size, 3);
    try {
        ListLinks(pieces[0], pieces[1], pieces[2]);
    } catch (const Failure&) {
    }
    try {
        PageRecord(pieces[0], pieces[1], pieces[2]);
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
