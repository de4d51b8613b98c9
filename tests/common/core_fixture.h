#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "common/temp_folder.h"
#include "encyclopedia/unit_database.h"
#include "headless/headless_platform.h"
#include "model/mage_status.h"
#include "model/unit_record.h"

namespace brannoc::testing {

// The session variables that the modules below the shell work on, as start-up leaves them on
// the guild server.
struct CoreState {
    std::string NewLine = "\r\n";
    std::string CssHeader =
        "<HEAD><LINK REL=\"stylesheet\" "
        "HREF=\"http://www.quorvel-game.net/images/mainmenu.css\"></HEAD>";
    std::string ServerKey;
    std::int16_t MaxTurns = 0;
    std::int16_t MinutesPerTurn = 0;
    std::int16_t HeroXpPerTurn = 0;
    std::string ProgramFolder;
    std::string RecordsPath;
    std::string SupportAddress = "help@example.org";
    MageStatus CurrentMage;
    std::int32_t ReportedUnits = 0;
    std::vector<UnitRecord> Units{1};
};

// In-memory platform services, a temporary data folder and the session variables, for tests
// of the modules below the shell.
struct CoreFixture {
    CoreFixture();

    TempFolder folder;
    MemoryBrowser browser;
    HookedDialogs dialogs;
    MemorySettings settings;
    RecordingShell shell;
    FixedClock clock;
    CountingEventPump events;
    CoreState session;

    std::string dataFolder() const { return folder.path(); }
    UnitTable units() { return UnitTable{session.Units, dialogs}; }
    UnitLoadContext unitLoad() {
        return UnitLoadContext{session.Units, session.ProgramFolder, dialogs, events};
    }

    // Replaces the unit database by units of these names and net powers, in this order.
    void SetUnits(std::initializer_list<std::pair<const char*, std::int32_t>> units);
};

}  // namespace brannoc::testing
