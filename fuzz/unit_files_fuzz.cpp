// Six unit files of any content: the load never fails its caller, and the file reader refuses
// only with a Failure.
#include <filesystem>
#include <fstream>

#include "encyclopedia/encyclopedia_file_reader.h"
#include "encyclopedia/unit_database.h"
#include "fuzz_session.h"
#include "text/failure.h"

using namespace brannoc;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto pieces = fuzz::Pieces(data, size, UnitFileNames.size());
    // The folder is made once per process as a static; its files are truncated for each input, so
    // no earlier input's content stays.
    static const std::string folder = fuzz::DataFolder() + "EveryPage/";
    std::filesystem::create_directories(folder);
    for (std::size_t i = 0; i < UnitFileNames.size(); ++i) {
        std::ofstream(folder + UnitFileNames[i], std::ios::binary | std::ios::trunc) << pieces[i];
    }
    std::vector<UnitRecord> units;
    RecordingDialogs dialogs;
    NoEventPump events;
    try {
        // Any exception from the load, a Failure included, counts as a fault.
        LoadUnits(UnitLoadContext{units, folder, dialogs, events});
    } catch (...) {
        fuzz::Check(false, "LoadUnits threw");
    }
    try {
        // Only the first piece is read as one file's text, item by item until the reader reports
        // its end.
        EncyclopediaFileReader reader(pieces[0]);
        while (!reader.AtEnd()) {
            reader.ReadItem();
        }
    } catch (const Failure&) {
    }
    return 0;
}
