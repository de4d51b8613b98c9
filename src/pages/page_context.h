#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "encyclopedia/unit_database.h"
#include "files/record_keeper.h"
#include "model/mage_status.h"
#include "platform/browser.h"
#include "platform/dialogs.h"
#include "platform/services.h"
#include "platform/settings_store.h"

namespace brannoc {

// What a page handler may see and change. The references point into the session, so a handler
// that opens a modal box sees the state as the box left it.
struct PageContext {
    MageStatus& CurrentMage;
    std::int32_t& ReportedUnits;
    UnitTable units;

    Dialogs& dialogs;
    SettingsStore& settings;
    const Clock& clock;
    Browser& browser;
    DesktopShell& shell;

    const std::string& NewLine;
    const std::string& ServerKey;
    // The records folder of the mage being played, ending with "/".
    const std::string& RecordsPath;
    // Brannoc's data folder, ending with "/".
    const std::string& ProgramFolder;
    const std::string& SupportAddress;
    const std::int16_t& MaxTurns;
    const std::int16_t& MinutesPerTurn;
    const std::int16_t& HeroXpPerTurn;

    // Makes a mage current: its folder tree, RecordsPath and the status line follow.
    std::function<void(const std::string& name, std::int32_t number)> OpenMageRecords;
    // The session's keeper of records that can't be written yet; without one a record is
    // written at once and its failure passes to the writer.
    RecordKeeper* records = nullptr;
};

}  // namespace brannoc
