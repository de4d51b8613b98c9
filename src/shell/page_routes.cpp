#include "shell/page_routes.h"

#include "shell/session_state.h"
#include "text/failure.h"
#include "text/number_conversion.h"
#include "text/text_search.h"

namespace brannoc {

namespace {

void Run(const PageHandler& handler, SessionState& session, std::string& pageText) {
    if (handler) {
        handler(session, pageText);
    }
}

void RunBattle(SessionState& session, std::string& pageText, std::int32_t battle) {
    if (session.handlers.AnalyzeBattleReport) {
        pageText = session.handlers.AnalyzeBattleReport(session, pageText, battle);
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

void RoutePage(SessionState& session, const std::string& pageKey, std::string& pageText) {
    PageHandlers& h = session.handlers;
    if (pageKey == "/mainmenu.cgi") {
        Run(h.GetMain, session, pageText);
    } else if (pageKey == "/report.cgi") {
        Run(h.GetReport, session, pageText);
    } else if (pageKey == "/useitem.cgi") {
        Run(h.GetUseItem, session, pageText);
    } else if (pageKey == "/swords.cgi" || pageKey == "/spawning.cgi") {
        Run(h.GetRecruiting, session, pageText);
    } else if (pageKey == "/hero.cgi") {
        Run(h.GetHero, session, pageText);
    } else if (pageKey == "/sellitem.cgi") {
        Run(h.GetSellItem, session, pageText);
    } else if (pageKey == "/siege.cgi" || pageKey == "/regular.cgi" || pageKey == "/pillage.cgi") {
        RunBattle(session, pageText, 0);
    } else if (pageKey.starts_with("/viewbattle.cgi")) {
        RunBattle(session, pageText, BattleNumberOf(pageKey));
    }
}

}  // namespace brannoc
