#include "shell/page_routes.h"

#include <utility>

#include "shell/session_state.h"
#include "text/failure.h"
#include "text/number_conversion.h"
#include "text/text_search.h"

namespace brannoc {

namespace {

// What a page's handler does besides changing the page: only changes it, or also reads the
// mage's figures, which must be read whether or not the page is changed.
enum class Effect { ChangesOnly, AlsoReads };

// Runs the handler as its feature switch allows; false when the page is to stay as it came.
bool Run(const PageHandler& handler, SessionState& session, LoadedPage& page, bool on,
         Effect effect) {
    if (!handler) {
        return true;
    }
    if (on) {
        handler(session, page);
        return true;
    }
    if (effect == Effect::AlsoReads) {
        LoadedPage scratch = page;
        handler(session, scratch);
        page.unitsNamedMissing = std::move(scratch.unitsNamedMissing);
    }
    return false;
}

// The annotations change the page, the archive writes a file: each goes without the other.
bool RunBattle(SessionState& session, LoadedPage& page, std::int32_t battle) {
    const FeatureSwitches& features = session.settings.features;
    const BattleHandler& handler = session.handlers.AnalyzeBattleReport;
    if (!handler) {
        return true;
    }
    if (features.BattleAnnotations) {
        handler(session, page, battle);
        return true;
    }
    if (features.BattleArchive) {
        LoadedPage scratch = page;
        handler(session, scratch, battle);
        page.unitsNamedMissing = std::move(scratch.unitsNamedMissing);
    }
    return false;
}

}  // namespace

std::int32_t BattleNumberOf(const std::string& pageKey) {
    const Pos found = FindAnyCase(pageKey, "b=");
    if (found == 0) {
        throw Failure(FailureCode::TypeMismatch, "no battle number in " + pageKey);
    }
    return ToInt32(Mid(pageKey, found + 2));
}

bool RoutePage(SessionState& session, LoadedPage& page) {
    const std::string& pageKey = page.pageKey;
    const PageHandlers& h = session.handlers;
    const FeatureSwitches& on = session.settings.features;
    if (pageKey == "/mainmenu.cgi") {
        return Run(h.GetMain, session, page, on.MainMenuBox, Effect::AlsoReads);
    }
    if (pageKey == "/report.cgi") {
        return Run(h.GetReport, session, page, on.StatusReportBreakdown, Effect::AlsoReads);
    }
    if (pageKey == "/useitem.cgi") {
        return Run(h.GetUseItem, session, page, on.ItemShares, Effect::AlsoReads);
    }
    if (pageKey == "/swords.cgi" || pageKey == "/spawning.cgi") {
        return Run(h.GetRecruiting, session, page, on.RecruitingNotes, Effect::ChangesOnly);
    }
    if (pageKey == "/hero.cgi") {
        return Run(h.GetHero, session, page, on.HeroForecast, Effect::ChangesOnly);
    }
    if (pageKey == "/sellitem.cgi") {
        return Run(h.GetSellItem, session, page, on.ItemShares, Effect::ChangesOnly);
    }
    if (pageKey == "/siege.cgi" || pageKey == "/regular.cgi" || pageKey == "/pillage.cgi") {
        return RunBattle(session, page, 0);
    }
    if (pageKey.starts_with("/viewbattle.cgi")) {
        return RunBattle(session, page, BattleNumberOf(pageKey));
    }
    return true;
}

}  // namespace brannoc
