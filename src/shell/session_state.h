#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "encyclopedia/unit_database.h"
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
#include "platform/unit_files_bar.h"
#include "shell/loaded_page.h"
#include "shell/login_offer.h"
#include "shell/page_checks.h"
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
    UnitFilesBar& unitFilesBar;
};

// What the core calls that start-up binds (BindSessionHooks) and a test may replace. A hook
// that is not bound is not called. The page handlers are rows of the routing table
// (shell/page_routes.cpp), not hooks.
struct SessionHooks {
    // What the browser is to fill of the saved logins into a login page (PlanLoginFill).
    std::function<std::vector<InputFill>(SessionState&, const std::string& pageText,
                                         const std::string& address)>
        PlanLoginFill;
    // Records the mage being left in its history.
    std::function<void(SessionState&)> WriteHistory;
    // For tests of the routing around the handlers: when bound, a routed page goes here instead
    // of to its row's handler, named as the row names it ("GetReport").
    std::function<void(std::string_view handler, SessionState&, LoadedPage& page)>
        pageHandlerStandIn;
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

// The attack notifications of one mage within a minute, told as one notification: whose they
// are (server and number), since when, how many, and which group they are (the tag the
// desktop shows them under).
struct AttackNotice {
    std::string mage;
    std::int64_t since = 0;
    int count = 0;
    int group = 0;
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
    // Whether the unit files are missing, and the unknown names already named in a box.
    UnitFilesState unitFiles;
    // What the unit files bar shows; nothing while it is hidden.
    std::optional<UnitFilesNotice> unitFilesNotice;
    // An encyclopedia command is walking its section; one started meanwhile is not run.
    bool encyclopediaDownloadRunning = false;

    // Page playback from saved copies (diagnostics); off in normal use.
    bool playbackMode = false;

    // The records written while playing (page copies, archive, history, error log), and those
    // kept until their folder can be written again.
    RecordKeeper records;

    SessionHooks hooks;

    // The typed login sent last, until the next page says whether the game let the mage in.
    std::unique_ptr<LoginOffer> sentLogin;
    // The typed login that the login bar asks about, until answered or replaced.
    std::unique_ptr<LoginOffer> pendingLoginOffer;

    // The turns-full notification as last scheduled, so that an unchanged forecast leaves it be.
    std::optional<TurnsFullNotice> scheduledTurnsFull;
    // The attack notification shown last, which the attacks of the next minute join.
    std::optional<AttackNotice> lastAttackNotice;

    // Whether each feature was added to the pages of this run (the Page Checks view).
    PageChecks pageChecks;

    // The local start page as the start-up navigation spells it.
    std::string StartPageAddress() const { return ProgramFolder + "servers.htm"; }
    std::string RecordsRoot() const { return ProgramFolder + "MageRecords/"; }
};

}  // namespace brannoc
