#pragma once

#include <functional>
#include <string>

#include "encyclopedia/unit_database.h"
#include "files/record_keeper.h"
#include "model/mage_status.h"
#include "platform/services.h"

namespace brannoc {

// What the battle report analysis may see. The references point into the session; the
// analysis only reads them and writes files below RecordsPath.
struct BattleContext {
    const MageStatus& CurrentMage;
    UnitTable units;
    const Clock& clock;
    const std::string& Quote;
    // The records folder of the mage being played, ending with "/".
    const std::string& RecordsPath;
    // Whether a report concerning the current mage is archived.
    bool archive = true;
    // The session's keeper, through which the archive is written: it keeps what can't be
    // written yet.
    RecordKeeper& records;
    // Told the invader when a stored report of an attack on the current mage was archived for
    // the first time.
    std::function<void(const MageStatus& invader)> DefenceArchived{};
};

}  // namespace brannoc
