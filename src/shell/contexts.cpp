/*
 * Builds the context structs that page handlers and commands take, each from the parts of the
 * session they use. The unit contexts all go through UnitTableOf, so they share the session's
 * Units and unit-files state. The lambdas placed in MainMenuContext and BattleContext capture the
 * session by reference, so a context holding them must not outlive that session.
 */
#include "shell/contexts.h"

#include "shell/loaded_page.h"
#include "shell/notifications.h"
#include "shell/records_folders.h"
#include "shell/session_state.h"

namespace brannoc {

// Passes the session's unit-files state by pointer, the same state UnitLoadContextOf gives the
// loader, so lookups see what loading recorded.
UnitTable UnitTableOf(SessionState& session) {
    return UnitTable{session.Units, session.platform.dialogs, &session.unitFiles};
}

UnitLoadContext UnitLoadContextOf(SessionState& session) {
    UnitLoadContext load{session.Units, session.ProgramFolder, session.platform.dialogs,
                         session.platform.events};
    // The state pointer is assigned after construction and points at session.unitFiles, which
    // UnitTableOf also hands out.
    load.state = &session.unitFiles;
    return load;
}

// Opening a mage's records goes through a lambda that calls OpenMageRecords with the whole
// session, which the context itself does not carry.
MainMenuContext MainMenuContextOf(SessionState& session) {
    return MainMenuContext{
        session.CurrentMage,
        session.NewLine,
        session.ServerKey,
        session.RecordsPath,
        session.settings.SupportAddress,
        session.platform.dialogs,
        session.platform.settings,
        session.platform.clock,
        [&session](const std::string& name, std::int32_t number) {
            OpenMageRecords(session, name, number);
        },
        &session.records,
    };
}

ArmyContext ArmyContextOf(SessionState& session) {
    return ArmyContext{session.CurrentMage, UnitTableOf(session)};
}

StatusReportContext StatusReportContextOf(SessionState& session) {
    return StatusReportContext{session.CurrentMage, session.ReportedUnits, UnitTableOf(session),
                               session.platform.dialogs};
}

RecruitingContext RecruitingContextOf(SessionState& session) {
    return RecruitingContext{session.CurrentMage, UnitTableOf(session)};
}

HeroContext HeroContextOf(SessionState& session) {
    return HeroContext{session.MinutesPerTurn, session.HeroXpPerTurn};
}

ItemContext ItemContextOf(SessionState& session) {
    return ItemContext{session.CurrentMage};
}

HistoryRecordContext HistoryRecordContextOf(SessionState& session) {
    return HistoryRecordContext{session.CurrentMage, session.ReportedUnits,  session.ServerKey,
                                session.RecordsPath, session.platform.clock, &session.records};
}

HistoryStatsContext HistoryStatsContextOf(SessionState& session) {
    return HistoryStatsContext{session.CurrentMage, session.NewLine, session.RecordsPath,
                               session.platform.browser, session.platform.window};
}

HistoryChartContext HistoryChartContextOf(SessionState& session) {
    return HistoryChartContext{session.CurrentMage, session.RecordsPath, session.platform.clock,
                               session.platform.browser, session.platform.dialogs};
}

LoginStores LoginStoresOf(SessionState& session) {
    return LoginStores{session.platform.settings, session.platform.secrets};
}

// startPage is passed through unchanged. The game domain comes from the program settings, so a
// changed domain takes effect on the next context built.
LoginFillContext LoginFillContextOf(SessionState& session, bool startPage) {
    return LoginFillContext{LoginStoresOf(session), session.settings.GameDomain, session.Quote,
                            startPage};
}

// The archive switch is read from the feature settings on each call, so switching BattleArchive
// affects the next battle page. With a null page, DefenceArchived is left as BattleContext sets it
// and no attack notification is wired.
BattleContext BattleContextOf(SessionState& session, LoadedPage* page) {
    BattleContext context{session.CurrentMage,    UnitTableOf(session),
                          session.platform.clock, session.Quote,
                          session.RecordsPath,    session.settings.features.BattleArchive,
                          session.records};
    if (page != nullptr) {
        // The page address is copied into the lambda, so the attack notification still names the
        // right page after the LoadedPage is gone. The session, by contrast, is captured by
        // reference.
        context.DefenceArchived = [&session, address = page->address](const MageStatus& invader) {
            NotifyAttack(session, invader.Name, invader.Number, address);
        };
    }
    return context;
}

// Gathers the encyclopedia base address, program folder, HTTP client, dialogs, event pump and
// window view from the session, for the encyclopedia downloads and pages.
EncyclopediaContext EncyclopediaContextOf(SessionState& session) {
    return EncyclopediaContext{session.EncyclopediaBaseUrl, session.ProgramFolder,
                               session.platform.http,       session.platform.dialogs,
                               session.platform.events,     session.platform.window};
}

}  // namespace brannoc
