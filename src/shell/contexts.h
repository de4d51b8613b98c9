#pragma once

#include "battle/battle_context.h"
#include "encyclopedia/download_section.h"
#include "encyclopedia/unit_database.h"
#include "logins/saved_logins.h"
#include "pages/page_context.h"

namespace brannoc {

struct SessionState;
struct LoadedPage;

// The narrow views of the session that the lower modules work on. Each holds references into
// the session, so it must not outlive it; build one per call.
// Each unknown unit name is shown once a run, none while the unit files are missing.
UnitTable UnitTableOf(SessionState& session);
UnitLoadContext UnitLoadContextOf(SessionState& session);
MainMenuContext MainMenuContextOf(SessionState& session);
ArmyContext ArmyContextOf(SessionState& session);
StatusReportContext StatusReportContextOf(SessionState& session);
RecruitingContext RecruitingContextOf(SessionState& session);
HeroContext HeroContextOf(SessionState& session);
ItemContext ItemContextOf(SessionState& session);
HistoryRecordContext HistoryRecordContextOf(SessionState& session);
HistoryStatsContext HistoryStatsContextOf(SessionState& session);
HistoryChartContext HistoryChartContextOf(SessionState& session);
LoginStores LoginStoresOf(SessionState& session);
LoginFillContext LoginFillContextOf(SessionState& session, bool startPage);
// On a page, a defence archived for the first time is notified, the page being the report.
BattleContext BattleContextOf(SessionState& session, LoadedPage* page = nullptr);
EncyclopediaContext EncyclopediaContextOf(SessionState& session);

}  // namespace brannoc
