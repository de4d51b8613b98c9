#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "demo/demo_mages.h"

namespace brannoc::demo {

// The pages of the demo game. gameDomain is "localhost:PORT": pages address the home page as
// "www." + gameDomain and a server as key + "." + gameDomain.

// www host
std::string HomePageHtml(std::string_view gameDomain);
std::string StyleSheetCss();

// server hosts
// refused: shown again after a wrong name or password.
std::string LoginPageHtml(const DemoMage& mage, std::string_view gameDomain, bool refused = false);
std::string MainMenuHtml(const DemoMage& mage, std::string_view gameDomain);
std::string StatusReportHtml(const DemoMage& mage, std::string_view gameDomain);
// The chronicle for the last `hours`; with a mage number only that mage's news.
std::string ChronicleHtml(const DemoMage& mage, std::string_view gameDomain, long long hours,
                          std::optional<long long> mageNumber);
// The mercenary camp ("swords.cgi") or, with spawning, the summoning circle ("spawning.cgi").
std::string RecruitingHtml(const DemoMage& mage, std::string_view gameDomain, bool spawning);
std::string HeroesHtml(const DemoMage& mage, std::string_view gameDomain);
std::string UseItemHtml(const DemoMage& mage, std::string_view gameDomain);
std::string SellItemHtml(const DemoMage& mage, std::string_view gameDomain);
// A game script that the demo does not play.
std::string NotInDemoHtml(const DemoMage& mage, std::string_view gameDomain,
                          std::string_view script);

std::string NotFoundHtml(std::string_view gameDomain, std::string_view path);

// Battle reports: the report right after the demo mage attacks ("siege.cgi", "regular.cgi",
// "pillage.cgi"), and the stored reports of "viewbattle.cgi?b=": one attack on the demo mage
// and one by it. Any other number shows a page without a report.
inline constexpr long long kDemoDefenceBattle = 4117;
inline constexpr long long kDemoAttackBattle = 4102;
std::string AttackReportHtml(const DemoMage& mage, std::string_view gameDomain,
                             std::string_view script);
std::string StoredBattleHtml(const DemoMage& mage, std::string_view gameDomain,
                             std::optional<long long> battle);
// The chronicle's links to the battle reports.
std::string BattleLinksHtml();
// The image below a battle report, served as "/images/battle.svg".
std::string BattleImageSvg();

}  // namespace brannoc::demo
