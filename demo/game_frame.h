#pragma once

#include <string>
#include <string_view>

#include "demo/demo_mages.h"

namespace brannoc::demo {

// A page of a server: the banner with the server's name, the content, the footer.
std::string ServerPage(std::string_view title, std::string_view gameDomain, const DemoMage& mage,
                       const std::string& content);

// The address of an encyclopedia page of the mage's server, e.g. kind "unit" and the name
// "Knight Templar" give ".../encyclopedia/unit.html?name=Knight+Templar".
std::string EncyclopediaLink(const DemoMage& mage, std::string_view gameDomain,
                             std::string_view kind, std::string_view name);

}  // namespace brannoc::demo
