#include "shell/page_routes.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "battle/battle_report.h"
#include "encyclopedia/unit_database.h"
#include "pages/hero_page.h"
#include "pages/item_pages.h"
#include "pages/main_menu_page.h"
#include "pages/recruiting_page.h"
#include "pages/status_report_page.h"
#include "shell/contexts.h"
#include "shell/page_checks.h"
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

// What became of a handler's work, for the page checks: done, missed something (a failure the
// handler deals with itself), or not tried (nothing on the page for it, or no unit files).
struct Outcome {
    enum class Kind { Worked, Failed, NotTried };
    Kind kind = Kind::Worked;
    std::string missing;
};

// One row of the routing table: the pages it takes, its handler, the switch that lets the
// handler change the page, the handler's effect, and the feature and page the checks name.
struct PageRoute {
    std::string_view key;  // "/mainmenu.cgi"
    Match match;
    // The function the handler calls, as a test's stand-in is told.
    std::string_view handler;
    // Builds the handler's narrow context and calls it on the page.
    Outcome (*run)(SessionState&, LoadedPage&);
    bool FeatureSwitches::*feature;
    Effect effect;
    PageFeature checked;
    std::string_view pageName;  // "Status report"
};

Outcome Missed(const std::optional<std::string>& missing) {
    return missing ? Outcome{Outcome::Kind::Failed, *missing} : Outcome{};
}

Outcome MainMenu(SessionState& session, LoadedPage& page) {
    MainMenuContext context = MainMenuContextOf(session);
    GetMain(context, page.text);
    return Missed(context.missing);
}

Outcome StatusReport(SessionState& session, LoadedPage& page) {
    StatusReportContext context = StatusReportContextOf(session);
    GetReport(context, page.text);
    return Missed(context.missing);
}

Outcome UseItem(SessionState& session, LoadedPage& page) {
    ItemContext context = ItemContextOf(session);
    GetUseItem(context, page.text);
    return {};
}

Outcome Recruiting(SessionState& session, LoadedPage& page) {
    RecruitingContext context = RecruitingContextOf(session);
    GetRecruiting(context, page.text);
    return UnitFiguresShown(context.units) ? Outcome{} : Outcome{Outcome::Kind::NotTried, {}};
}

Outcome Hero(SessionState& session, LoadedPage& page) {
    HeroContext context = HeroContextOf(session);
    // A page without heroes has nothing to forecast.
    return GetHero(context, page.text).empty() ? Outcome{Outcome::Kind::NotTried, {}} : Outcome{};
}

Outcome SellItem(SessionState&, LoadedPage& page) {
    GetSellItem(page.text);
    return {};
}

// The analysis replaces the page's text.
Outcome BattleReport(SessionState& session, LoadedPage& page) {
    page.text = AnalyzeBattleReport(BattleContextOf(session, &page), page.text, page.battle);
    return {};
}

using F = FeatureSwitches;
using P = PageFeature;
constexpr const char* kBattle = "AnalyzeBattleReport";
constexpr const char* kBattlePage = "Battle report";

// Top to bottom: the first row that takes the page key routes the page.
constexpr auto kRoutes = std::to_array<PageRoute>({
    {"/mainmenu.cgi", Match::Exact, "GetMain", MainMenu, &F::MainMenuBox, Effect::AlsoReads,
     P::MainMenuBox, "Main menu"},
    {"/report.cgi", Match::Exact, "GetReport", StatusReport, &F::StatusReportBreakdown,
     Effect::AlsoReads, P::PowerBreakdown, "Status report"},
    {"/useitem.cgi", Match::Exact, "GetUseItem", UseItem, &F::ItemShares, Effect::AlsoReads,
     P::ItemShares, "Use item"},
    {"/swords.cgi", Match::Exact, "GetRecruiting", Recruiting, &F::RecruitingNotes,
     Effect::ChangesOnly, P::RecruitingNotes, "Mercenaries"},
    {"/spawning.cgi", Match::Exact, "GetRecruiting", Recruiting, &F::RecruitingNotes,
     Effect::ChangesOnly, P::RecruitingNotes, "Summoning"},
    {"/hero.cgi", Match::Exact, "GetHero", Hero, &F::HeroForecast, Effect::ChangesOnly,
     P::HeroForecast, "Heroes"},
    {"/sellitem.cgi", Match::Exact, "GetSellItem", SellItem, &F::ItemShares, Effect::ChangesOnly,
     P::ItemShares, "Sell item"},
    {"/siege.cgi", Match::Exact, kBattle, BattleReport, &F::BattleAnnotations, Effect::Battle,
     P::BattleAnnotations, kBattlePage},
    {"/regular.cgi", Match::Exact, kBattle, BattleReport, &F::BattleAnnotations, Effect::Battle,
     P::BattleAnnotations, kBattlePage},
    {"/pillage.cgi", Match::Exact, kBattle, BattleReport, &F::BattleAnnotations, Effect::Battle,
     P::BattleAnnotations, kBattlePage},
    {"/viewbattle.cgi", Match::NumberedBattle, kBattle, BattleReport, &F::BattleAnnotations,
     Effect::Battle, P::BattleAnnotations, kBattlePage},
});

const PageRoute* FindRoute(const std::string& pageKey) {
    const auto found = std::ranges::find_if(kRoutes, [&pageKey](const PageRoute& route) {
        return route.match == Match::Exact ? pageKey == route.key : pageKey.starts_with(route.key);
    });
    return found == kRoutes.end() ? nullptr : &*found;
}

Outcome RunHandler(const PageRoute& route, SessionState& session, LoadedPage& page) {
    if (session.hooks.pageHandlerStandIn) {
        session.hooks.pageHandlerStandIn(route.handler, session, page);
        return {};
    }
    return route.run(session, page);
}

// The features the page checks follow on this run of the route: its own while switched on, and
// the archive, which a battle report reaches only through the analysis.
std::vector<PageFeature> CheckedFeatures(const PageRoute& route, const FeatureSwitches& features) {
    std::vector<PageFeature> checked;
    if (features.*route.feature) {
        checked.push_back(route.checked);
    }
    if (route.effect == Effect::Battle && features.BattleArchive) {
        checked.push_back(PageFeature::Archive);
    }
    return checked;
}

// Runs the handler on page (the page itself or a copy) and tells the checks what became of the
// features; a failure still passes to the caller, which logs it as before.
void RunChecked(const PageRoute& route, SessionState& session, LoadedPage& page,
                const LoadedPage& shown) {
    const std::vector<PageFeature> checked = CheckedFeatures(route, session.settings.features);
    Outcome outcome;
    try {
        outcome = RunHandler(route, session, page);
    } catch (...) {
        const std::string missing = DescribeCurrentException().missing;
        for (const PageFeature feature : checked) {
            PageFeatureFailed(session, feature, shown, route.pageName, missing);
        }
        throw;
    }
    for (const PageFeature feature : checked) {
        if (outcome.kind == Outcome::Kind::Worked) {
            PageFeatureWorked(session, feature, shown, route.pageName);
        } else if (outcome.kind == Outcome::Kind::Failed) {
            PageFeatureFailed(session, feature, shown, route.pageName, outcome.missing);
        }
    }
}

// The handler reads the page's figures from a copy; the page stays as the game sent it.
void RunOnCopy(const PageRoute& route, SessionState& session, LoadedPage& page) {
    LoadedPage scratch = page;
    RunChecked(route, session, scratch, page);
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
        RunChecked(*route, session, page, page);
        return true;
    }
    if (route->effect == Effect::AlsoReads ||
        (route->effect == Effect::Battle && features.BattleArchive)) {
        RunOnCopy(*route, session, page);
    }
    return false;
}

}  // namespace brannoc
