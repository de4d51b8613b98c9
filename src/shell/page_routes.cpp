#include "shell/page_routes.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "battle/battle_report.h"
#include "pages/hero_page.h"
#include "pages/item_pages.h"
#include "pages/main_menu_page.h"
#include "pages/recruiting_page.h"
#include "pages/status_report_page.h"
#include "shell/contexts.h"
#include "shell/session_state.h"
#include "text/failure.h"
#include "text/number_conversion.h"
#include "text/text_search.h"

namespace brannoc {

namespace {

// What a page's handler does besides changing the page. It decides what becomes of a page whose
// feature is switched off: such a page always stays as it came.
enum class Effect {
    // Only changes the page: not run.
    ChangesOnly,
    // Also reads the mage's figures, which must be read whether or not the page is changed:
    // run on a copy.
    AlsoReads,
    // The battle report: the annotations change the page, the archive writes a file, each
    // without the other. With the annotations off it is analysed on a copy while the archive
    // is on.
    Battle,
};

// How a row's key selects page keys.
enum class Match {
    // The page key is the row's key.
    Exact,
    // The page key starts with the row's key and names the battle after "b=".
    NumberedBattle,
};

// One row of the routing table: the pages it takes, its handler, the switch that lets the
// handler change the page, and the handler's effect.
struct PageRoute {
    std::string_view key;  // "/mainmenu.cgi"
    Match match;
    // The function the handler calls, as a test's stand-in is told.
    std::string_view handler;
    // Builds the handler's narrow context and calls it on the page.
    void (*run)(SessionState&, LoadedPage&);
    bool FeatureSwitches::*feature;
    Effect effect;
};

void MainMenu(SessionState& session, LoadedPage& page) {
    MainMenuContext context = MainMenuContextOf(session);
    GetMain(context, page.text);
}

void StatusReport(SessionState& session, LoadedPage& page) {
    StatusReportContext context = StatusReportContextOf(session);
    GetReport(context, page.text);
}

void UseItem(SessionState& session, LoadedPage& page) {
    ItemContext context = ItemContextOf(session);
    GetUseItem(context, page.text);
}

void Recruiting(SessionState& session, LoadedPage& page) {
    RecruitingContext context = RecruitingContextOf(session);
    GetRecruiting(context, page.text);
}

void Hero(SessionState& session, LoadedPage& page) {
    HeroContext context = HeroContextOf(session);
    GetHero(context, page.text);
}

void SellItem(SessionState&, LoadedPage& page) {
    GetSellItem(page.text);
}

// The analysis replaces the page's text.
void BattleReport(SessionState& session, LoadedPage& page) {
    page.text = AnalyzeBattleReport(BattleContextOf(session, &page), page.text, page.battle);
}

using F = FeatureSwitches;
constexpr const char* kBattle = "AnalyzeBattleReport";

// Top to bottom: the first row that takes the page key routes the page.
constexpr auto kRoutes = std::to_array<PageRoute>({
    {"/mainmenu.cgi", Match::Exact, "GetMain", MainMenu, &F::MainMenuBox, Effect::AlsoReads},
    {"/report.cgi", Match::Exact, "GetReport", StatusReport, &F::StatusReportBreakdown,
     Effect::AlsoReads},
    {"/useitem.cgi", Match::Exact, "GetUseItem", UseItem, &F::ItemShares, Effect::AlsoReads},
    {"/swords.cgi", Match::Exact, "GetRecruiting", Recruiting, &F::RecruitingNotes,
     Effect::ChangesOnly},
    {"/spawning.cgi", Match::Exact, "GetRecruiting", Recruiting, &F::RecruitingNotes,
     Effect::ChangesOnly},
    {"/hero.cgi", Match::Exact, "GetHero", Hero, &F::HeroForecast, Effect::ChangesOnly},
    {"/sellitem.cgi", Match::Exact, "GetSellItem", SellItem, &F::ItemShares, Effect::ChangesOnly},
    {"/siege.cgi", Match::Exact, kBattle, BattleReport, &F::BattleAnnotations, Effect::Battle},
    {"/regular.cgi", Match::Exact, kBattle, BattleReport, &F::BattleAnnotations, Effect::Battle},
    {"/pillage.cgi", Match::Exact, kBattle, BattleReport, &F::BattleAnnotations, Effect::Battle},
    {"/viewbattle.cgi", Match::NumberedBattle, kBattle, BattleReport, &F::BattleAnnotations,
     Effect::Battle},
});

const PageRoute* FindRoute(const std::string& pageKey) {
    const auto found = std::ranges::find_if(kRoutes, [&pageKey](const PageRoute& route) {
        return route.match == Match::Exact ? pageKey == route.key : pageKey.starts_with(route.key);
    });
    return found == kRoutes.end() ? nullptr : &*found;
}

void RunHandler(const PageRoute& route, SessionState& session, LoadedPage& page) {
    if (session.hooks.pageHandlerStandIn) {
        session.hooks.pageHandlerStandIn(route.handler, session, page);
    } else {
        route.run(session, page);
    }
}

// The handler reads the page's figures from a copy; the page stays as the game sent it.
void RunOnCopy(const PageRoute& route, SessionState& session, LoadedPage& page) {
    LoadedPage scratch = page;
    RunHandler(route, session, scratch);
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
    const PageRoute* const route = FindRoute(page.pageKey);
    if (route == nullptr) {
        return true;
    }
    // A key without a plain number fails whether or not the report is analysed.
    if (route->match == Match::NumberedBattle) {
        page.battle = BattleNumberOf(page.pageKey);
    }
    const FeatureSwitches& features = session.settings.features;
    if (features.*route->feature) {
        RunHandler(*route, session, page);
        return true;
    }
    if (route->effect == Effect::AlsoReads ||
        (route->effect == Effect::Battle && features.BattleArchive)) {
        RunOnCopy(*route, session, page);
    }
    return false;
}

}  // namespace brannoc
