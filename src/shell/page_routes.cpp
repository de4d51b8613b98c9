#include "shell/page_routes.h"

#include "shell/session_state.h"
#include "text/failure.h"
#include "text/number_conversion.h"
#include "text/text_search.h"

namespace brannoc {

namespace {

void Run(const PageHandler& handler, SessionState& session, LoadedPage& page) {
    if (handler) {
        handler(session, page);
    }
}

void RunBattle(SessionState& session, LoadedPage& page, std::int32_t battle) {
    if (session.handlers.AnalyzeBattleReport) {
        session.handlers.AnalyzeBattleReport(session, page, battle);
    }
}

}  // namespace

std::int32_t BattleNumberOf(const std::string& pageKey) {
    const Pos found = FindAnyCase(pageKey, "b=");
    if (found == 0) {
        throw Failure(FailureCode::TypeMismatch, "no battle number in " + pageKey);
    }
    return ToInt32(Mid(pageKey, found + 2));
}

void RoutePage(SessionState& session, LoadedPage& page) {
    const std::string& pageKey = page.pageKey;
    PageHandlers& h = session.handlers;
    if (pageKey == "/mainmenu.cgi") {
        Run(h.GetMain, session, page);
    } else if (pageKey == "/report.cgi") {
        Run(h.GetReport, session, page);
    } else if (pageKey == "/useitem.cgi") {
        Run(h.GetUseItem, session, page);
    } else if (pageKey == "/swords.cgi" || pageKey == "/spawning.cgi") {
        Run(h.GetRecruiting, session, page);
    } else if (pageKey == "/hero.cgi") {
        Run(h.GetHero, session, page);
    } else if (pageKey == "/sellitem.cgi") {
        Run(h.GetSellItem, session, page);
    } else if (pageKey == "/siege.cgi" || pageKey == "/regular.cgi" || pageKey == "/pillage.cgi") {
        RunBattle(session, page, 0);
    } else if (pageKey.starts_with("/viewbattle.cgi")) {
        RunBattle(session, page, BattleNumberOf(pageKey));
    }
}

}  // namespace brannoc
