#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/record_keeper.h"
#include "model/mage_status.h"
#include "model/spell_and_building_rows.h"
#include "model/unit_record.h"
#include "platform/browser.h"
#include "platform/dialogs.h"
#include "platform/login_offer_bar.h"
#include "platform/notifier.h"
#include "platform/services.h"
#include "platform/settings_store.h"
#include "shell/loaded_page.h"
#include "shell/login_offer.h"
#include "shell/program_settings.h"

namespace brannoc {

struct SessionState;

// The platform services the core calls; the window supplies Qt ones, tests and the command
// line tool supply their own.
struct PlatformServices {
    Browser& browser;
    Dialogs& dialogs;
    SettingsStore& settings;
    SecretStore& secrets;
    HttpClient& http;
    DesktopShell& shell;
    const Clock& clock;
    EventPump& events;
    WindowView& window;
    Notifier& notifier;
    LoginOfferBar& loginOffer;
};

// A handler changes the page's text in place; a battle report's analysis replaces it.
using PageHandler = std::function<void(SessionState&, LoadedPage& page)>;
using BattleHandler = std::function<void(SessionState&, LoadedPage& page, std::int32_t battle)>;

// One handler per page key. A handler that is not bound leaves the page text unchanged.
struct PageHandlers {
    PageHandler GetMain;
    PageHandler GetReport;
    PageHandler GetUseItem;
    PageHandler GetRecruiting;
    PageHandler GetHero;
    PageHandler GetSellItem;
    BattleHandler AnalyzeBattleReport;
    // Fills the saved logins into a login page; unbound until saved logins exist.
    std::function<std::string(SessionState&, const std::string& pageText,
                              const std::string& address)>
        FillLoginForms;
    // Records the mage being left in its history; unbound until the history exists.
    std::function<void(SessionState&)> WriteHistory;
};

// The turns-full notification as scheduled: what it says, when it is due, and the figures it
// was forecast from. The forecast changes with them, not with the time it is made at: a page
// without the turns, seen an hour later, would only carry the old count an hour forward.
struct TurnsFullNotice {
    std::string text;
    std::int64_t moment = 0;
    std::int16_t turnsLeft = 0;
    std::int16_t maxTurns = 0;
    std::int16_t minutesPerTurn = 0;
};

// The process-wide variables, one object per session.
struct SessionState {
    SessionState(PlatformServices services, ProgramSettings programSettings,
                 std::string programFolder);

    PlatformServices platform;
    ProgramSettings settings;
    // Brannoc's data folder, ending with "/": holds servers.htm, the unit files, MageRecords.
    std::string ProgramFolder;

    std::string NewLine = "\r\n";
    std::string Quote = "\"";
    std::string CssHeader;

    std::string ServerKey;
    std::int16_t MaxTurns = 0;
    std::int16_t MinutesPerTurn = 0;
    std::int16_t HeroXpPerTurn = 0;
    std::string CgiBaseUrl;
    std::string EncyclopediaBaseUrl;

    std::string RecordsPath;

    MageStatus CurrentMage;
    std::int32_t ReportedUnits = 0;

    std::vector<UnitRecord> Units{1};
    std::vector<SpellRow> Spells;
    std::vector<BuildingRow> Buildings;
    // An encyclopedia command is walking its section; one started meanwhile is not run.
    bool EncyclopediaDownloadRunning = false;

    // Page playback from saved copies (diagnostics); off in normal use.
    bool PlaybackMode = false;

    // The records written while playing (page copies, archive, history, error log), and those
    // kept until their folder can be written again.
    RecordKeeper Records;

    PageHandlers handlers;

    // The typed login that the login bar asks about, until answered or replaced.
    std::unique_ptr<LoginOffer> PendingLoginOffer;

    // The turns-full notification as last scheduled, so that an unchanged forecast leaves it be.
    std::optional<TurnsFullNotice> ScheduledTurnsFull;

    // The local start page as the start-up navigation spells it.
    std::string StartPageAddress() const { return ProgramFolder + "servers.htm"; }
    std::string RecordsRoot() const { return ProgramFolder + "MageRecords/"; }
};

}  // namespace brannoc
