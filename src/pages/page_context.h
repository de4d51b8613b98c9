#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "encyclopedia/unit_database.h"
#include "files/record_keeper.h"
#include "model/mage_status.h"
#include "platform/browser.h"
#include "platform/dialogs.h"
#include "platform/services.h"
#include "platform/settings_store.h"

namespace brannoc {

// What each page function may see and change: one narrow view of the session per function.
// The references point into the session, so a function that opens a modal box sees the state
// as the box left it. "records" is the session's keeper of records that can't be written yet;
// without one a record is written at once and its failure passes to the writer.

// The main menu: identifies the mage, reads its figures and shows its note in a box.
struct MainMenuContext {
    MageStatus& CurrentMage;
    const std::string& NewLine;
    const std::string& ServerKey;
    // The records folder of the mage being played, ending with "/".
    const std::string& RecordsPath;
    const std::string& SupportAddress;
    Dialogs& dialogs;
    SettingsStore& settings;
    const Clock& clock;
    // Makes a mage current: its folder tree, RecordsPath and the status line follow.
    std::function<void(const std::string& name, std::int32_t number)> openMageRecords;
    RecordKeeper* records = nullptr;
    // Set by a failure the handler deals with itself: what the reading missed.
    std::optional<std::string> missing = std::nullopt;
};

// The army's power and the power breakdown: the mage's figures and the units they are summed
// from.
struct ArmyContext {
    MageStatus& CurrentMage;
    UnitTable units;
};

// The status report: the mage's figures, the units of its army, and the box of a failure.
struct StatusReportContext {
    MageStatus& CurrentMage;
    std::int32_t& ReportedUnits;
    UnitTable units;
    Dialogs& dialogs;
    // Set by a failure: what the reading missed.
    std::optional<std::string> missing = std::nullopt;
};

// The recruiting pages: the army's power and the units on offer.
struct RecruitingContext {
    const MageStatus& CurrentMage;
    UnitTable units;
};

// The hero page: the server's rates.
struct HeroContext {
    const std::int16_t& MinutesPerTurn;
    const std::int16_t& HeroXpPerTurn;
};

// The use-item page: the number of items held.
struct ItemContext {
    MageStatus& CurrentMage;
};

// Leaving a mage: its figures and where they are recorded.
struct HistoryRecordContext {
    const MageStatus& CurrentMage;
    const std::int32_t& ReportedUnits;
    const std::string& ServerKey;
    const std::string& RecordsPath;
    const Clock& clock;
    RecordKeeper* records = nullptr;
};

// The History button: the page of best figures, and the status line for a history it can't
// show.
struct HistoryStatsContext {
    const MageStatus& CurrentMage;
    const std::string& NewLine;
    const std::string& RecordsPath;
    Browser& browser;
    WindowView& window;
};

// The history chart: its pages, and the box for a history it can't chart.
struct HistoryChartContext {
    const MageStatus& CurrentMage;
    const std::string& RecordsPath;
    const Clock& clock;
    Browser& browser;
    Dialogs& dialogs;
};

}  // namespace brannoc
