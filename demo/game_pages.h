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

}  // namespace brannoc::demo
