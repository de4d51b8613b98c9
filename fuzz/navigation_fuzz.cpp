// Any address, in and out of playback, and playback started with any answers: no exception
// leaves the browser event, and nothing is written outside the data folder or out of its place
// in it.
#include "fuzz_session.h"
#include "shell/diagnostics.h"
#include "shell/navigation.h"
#include "shell/records_folders.h"

using namespace brannoc;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    fuzz::FuzzSession t;
    t.session.playbackMode = (data[0] & 1) != 0;
    if ((data[0] & 2) != 0) {
        t.session.ServerKey = "guild";
        t.session.RecordsPath = t.session.RecordsRoot();
    }
    if ((data[0] & 4) != 0) {
        // A mage is left for the folder the answers name; its history stays in its own.
        t.session.ServerKey = "guild";
        OpenMageRecords(t.session, "Dornwick", 347);
        for (std::string& answer : fuzz::Pieces(data + 1, size - 1, 2)) {
            t.dialogs.answers.push_back(std::move(answer));
        }
        try {
            TogglePagePlayback(t.session);
            SavePageToDebugFile(t.session);
        } catch (...) {
            fuzz::Check(false, "an exception left the playback command");
        }
        fuzz::CheckNothingOutsideTheDataFolder();
        return 0;
    }
    t.dialogs.answers.push_back(std::string(reinterpret_cast<const char*>(data), size));
    const std::string address(reinterpret_cast<const char*>(data + 1), size - 1);
    bool cancel = false;
    try {
        BeforeNavigate2(t.session, address, cancel);
    } catch (...) {
        fuzz::Check(false, "an exception left BeforeNavigate2");
    }
    for (const auto& [path, text] : t.ErrorLogs()) {
        fuzz::CheckOneEntryLines("", text);
    }
    fuzz::CheckNothingOutsideTheDataFolder();
    return 0;
}
