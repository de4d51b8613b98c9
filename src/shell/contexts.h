#pragma once

#include "battle/battle_context.h"
#include "encyclopedia/download_section.h"
#include "encyclopedia/unit_database.h"
#include "pages/page_context.h"
#include "logins/saved_logins.h"

namespace brannoc {

struct SessionState;

// The narrow views of the session that the lower modules work on. Each holds references into
// the session, so it must not outlive it; build one per call.
UnitTable UnitTableOf(SessionState& session);
UnitLoadContext UnitLoadContextOf(SessionState& session);
PageContext PageContextOf(SessionState& session);
LoginStores LoginStoresOf(SessionState& session);
LoginFillContext LoginFillContextOf(SessionState& session, bool startPage);
BattleContext BattleContextOf(SessionState& session);
EncyclopediaContext EncyclopediaContextOf(SessionState& session);

}  // namespace brannoc
