#include "shell/contexts.h"

#include "shell/loaded_page.h"
#include "shell/notifications.h"
#include "shell/records_folders.h"
#include "shell/session_state.h"

namespace brannoc {

UnitTable UnitTableOf(SessionState& session, LoadedPage* page) {
    return UnitTable{session.Units, session.platform.dialogs,
                     page != nullptr ? &page->unitsNamedMissing : nullptr};
}

UnitLoadContext UnitLoadContextOf(SessionState& session) {
    return UnitLoadContext{session.Units, session.ProgramFolder, session.platform.dialogs,
                           session.platform.events};
}

PageContext PageContextOf(SessionState& session, LoadedPage* page) {
    return PageContext{
        session.CurrentMage,
        session.ReportedUnits,
        UnitTableOf(session, page),
        session.platform.dialogs,
        session.platform.settings,
        session.platform.clock,
        session.platform.browser,
        session.platform.shell,
        session.NewLine,
        session.ServerKey,
        session.RecordsPath,
        session.ProgramFolder,
        session.settings.SupportAddress,
        session.MaxTurns,
        session.MinutesPerTurn,
        session.HeroXpPerTurn,
        [&session](const std::string& name, std::int32_t number) {
            OpenMageRecords(session, name, number);
        },
        &session.Records,
    };
}

LoginStores LoginStoresOf(SessionState& session) {
    return LoginStores{session.platform.settings, session.platform.secrets};
}

LoginFillContext LoginFillContextOf(SessionState& session, bool startPage) {
    return LoginFillContext{LoginStoresOf(session), session.settings.GameDomain, session.Quote,
                            startPage};
}

BattleContext BattleContextOf(SessionState& session, LoadedPage* page) {
    BattleContext context{session.CurrentMage,    UnitTableOf(session, page),
                          session.platform.clock, session.Quote,
                          session.RecordsPath,    session.settings.features.BattleArchive,
                          session.Records};
    if (page != nullptr) {
        context.DefenceArchived = [&session, address = page->address](const MageStatus& invader) {
            NotifyAttack(session, invader.Name, invader.Number, address);
        };
    }
    return context;
}

EncyclopediaContext EncyclopediaContextOf(SessionState& session) {
    return EncyclopediaContext{session.EncyclopediaBaseUrl, session.ProgramFolder,
                               session.platform.http,       session.platform.dialogs,
                               session.platform.events,     session.platform.window};
}

}  // namespace brannoc
